// The census counts what a world holds, and a subtree left out is left out entirely.
#include "engine/census/census.h"

#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

namespace engine {
namespace {

TEST(Census, CountsWhatALevelAddsAndIsBackOnceItIsGone) {
    World world;
    // The baseline is taken after a frame, as the later counts are, so nothing that a first frame
    // sets up is charged to the level.
    world.RunFrame(testing_support::kFrame);
    const Census before = TakeCensus(world);

    GameObject* level = GameObject::Create("Level");
    GameObject* crate = GameObject::Create("Crate", level->transform());
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    // The tween has to outlast the next frame, or the count would miss it.
    Tweens::MoveX(crate->transform(), 5, 10);
    world.RunFrame(testing_support::kFrame);
    const Census during = TakeCensus(world);
    EXPECT_EQ(during.gameObjects, before.gameObjects + 2);
    EXPECT_EQ(during.components, before.components + 4);  // two transforms, the collider, the body
    EXPECT_EQ(during.bodies, before.bodies + 1);
    EXPECT_EQ(during.tweens, before.tweens + 1);
    EXPECT_FALSE(during.SameWorldCounts(before));

    // Passing the level's transform leaves out the crate below it as well, so the counts match the
    // start while both objects still exist.
    const Census leftOut = TakeCensus(world, level->transform());
    EXPECT_EQ(leftOut.gameObjects, before.gameObjects);
    EXPECT_EQ(leftOut.components, before.components);

    Destroy(level);
    // The destroyed objects and their tween get two frames to disappear before the counts are
    // compared.
    world.RunFrame(testing_support::kFrame);
    world.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(TakeCensus(world).SameWorldCounts(before));
    // Memory is only checked to be reported, not to return to its earlier value.
    EXPECT_GT(TakeCensus(world).residentBytes, 0);
}

}  // namespace
}  // namespace engine
