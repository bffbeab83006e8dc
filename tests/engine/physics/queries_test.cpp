/*
 * Checks the physics queries and the layer names that filter them. The ray tests share a row of
 * boxes along +Z, so the mask, the trigger option and the state of each box decide which one is
 * reported first. The sphere tests check which colliders are returned and in what order. Several
 * queries follow a change with no frame in between, because queries have to see the current
 * transforms and enabled states. Layer names are shared static state, so the test that renames a
 * layer resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/object/layer_mask.h"
#include "physics_fixture.h"
#include "support/frame_step.h"

using namespace physics_test;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

namespace {

// Along +Z from the origin: a trigger at 3, a box on layer "Player" at 4, boxes at 5 and 10.
struct RayScene {
    // Members are initialised in the order they are declared, so the world has to come first: the
    // boxes below are created while it exists.
    engine::World world;
    GameObject* trigger = Box("Trigger", {0, 0, 3});
    GameObject* player = Box("OnPlayerLayer", {0, 0, 4});
    GameObject* near = Box("Near", {0, 0, 5});
    GameObject* far = Box("Far", {0, 0, 10});
    RayScene() {
        trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
        player->SetLayer(LayerMask::NameToLayer("Player"));
    }
};

}  // namespace

TEST(Raycast, HitsTheNearestColliderOfTheMaskThroughTriggersAndOtherLayers) {
    RayScene s;
    const int defaultOnly = LayerMask::GetMask("Default");
    RaycastHit hit;
    // The trigger at 3 is skipped by default and the player's box at 4 by the mask. The box
    // centred at 5 is left, with its front face at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 35, defaultOnly, hit));
    EXPECT_EQ(hit.collider->gameObject(), s.near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 4.5f}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    // A collider without a Rigidbody is static and reports no body, so callers must check for null
    // before using it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, s.near->transform());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 35, LayerMask::GetMask("Player")));
    EXPECT_EQ(hit.collider->gameObject(), s.player);
    // With triggers asked for and no layer filtered out, the box at 3 is the nearest.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 35, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), s.trigger);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, defaultOnly)) << "shorter than the distance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 35, defaultOnly)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 35, 0)) << "empty mask";
}

TEST(Raycast, StartingInsideAColliderDoesNotReportIt) {
    RayScene s;
    RaycastHit hit;
    // Both origins lie inside the near box, one at its centre and one off it, since 0.4, 0.3 and
    // 0.2 are all below the half size of 0.5. The ray passes out through the far side without a
    // hit and goes on to the box at 10.
    for (Vector3 origin : {Vector3(0, 0, 5), Vector3(0.4f, 0.3f, 5.2f)}) {
        ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 35, LayerMask::GetMask("Default")));
        EXPECT_EQ(hit.collider->gameObject(), s.far);
    }
    // A sphere and a capsule too.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 20});
    ball->AddComponent<SphereCollider>();
    ASSERT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit, 35));
    ball->AddComponent<CapsuleCollider>()->SetDirection(2);
    // The sphere ends at z 20.5, but the capsule along Z reaches 21, so this origin is inside the
    // capsule alone and tests it separately.
    ASSERT_FALSE(Physics::Raycast({0, 0, 20.6f}, {0, 0, 1}, hit, 35));
}

TEST(Raycast, SeesTransformsMovedSinceTheLastStepAndDropsDisabledColliders) {
    RayScene s;
    s.world.RunFrame(testing_support::kFrame);
    s.near->transform()->SetPosition({0, 0, 20});  // moved this frame, no step since
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 35, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->gameObject(), s.far);

    // From here on no frame runs: switching a collider or its object off and on must take effect
    // in the very next query.
    s.far->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 35, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->gameObject(), s.near);
    s.near->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 35, LayerMask::GetMask("Default")));
    s.far->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 35, LayerMask::GetMask("Default")));
}

TEST(OverlapSphere, ReturnsEachTouchingColliderOnceInCreationOrder) {
    engine::World world;
    // A robot with two colliders inside the sphere: one on its root, one on a child.
    GameObject* robot = Box("Robot", {1, 0, 0});
    GameObject* head = Box("Head", {1, 1, 0}, {0.5f, 0.5f, 0.5f}, robot->transform());
    // The body is added after its colliders, and the wall stays static. The expected order below
    // still follows creation, not distance or whether a collider can move.
    Body(robot, 1, false);
    GameObject* wall = Box("Wall", {-1.5f, 0, 0});
    // Its AABB corner is inside the sphere's box, the box itself is not inside the sphere.
    GameObject* corner = Box("Corner", {2.3f, 2.3f, 0});  // nearest point 2.55 away
    GameObject* zone = Box("Zone", {0, 0, 0});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    (void)corner;

    std::vector<engine::Ref<engine::Collider>> found = Physics::OverlapSphere({0, 0, 0}, 2.5f);
    std::vector<GameObject*> objects;
    for (const auto& c : found)
        objects.push_back(c->gameObject());
    // The zone surrounds the sphere's centre, yet it is missing here because triggers are left out
    // unless asked for.
    EXPECT_EQ(objects, (std::vector<GameObject*>{robot, head, wall}));

    found = Physics::OverlapSphere({0, 0, 0}, 2.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    EXPECT_NE(std::find(found.begin(), found.end(), zone->GetComponent<BoxCollider>()), found.end());

    head->SetLayer(LayerMask::NameToLayer("Effects"));
    // The mask is tested against each collider's own object, not the body's root: the head drops
    // out while the robot it belongs to stays, leaving robot and wall.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f, LayerMask::GetMask("Default")).size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST(OverlapSphere, TwoCollidersOnOneObjectAppearTwice) {
    engine::World world;
    GameObject* robot = Box("Robot", {0, 1, 0});
    robot->AddComponent<CapsuleCollider>();
    Body(robot)->SetIsKinematic(true);
    auto found = Physics::OverlapSphere({0, 0, 0}, 1.5f);
    // Results are per collider, not per object or body, so a caller that acts once per object has
    // to remove duplicates itself.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], robot->GetComponent<BoxCollider>());
    EXPECT_EQ(found[1], robot->GetComponent<CapsuleCollider>());
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Effects"), 7);
    // An unknown name gives -1, which must not be used as a shift count to build a mask.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(6), "Player");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Player"), (1 << 0) | (1 << 6));
    // The capture starts after the lookups above, so the single warning counted below comes from
    // GetMask.
    engine::LogCapture log;
    // An unknown name adds no bit, and the known ones still count: only bit 0 remains.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Nope"}), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Nope"), 1);
    LayerMask::SetLayerName(20, "Enemies");
    EXPECT_EQ(LayerMask::NameToLayer("Enemies"), 20);
    EXPECT_EQ(LayerMask::GetMask("Enemies"), 1 << 20);
    // A mask is an int with one bit per layer, so 31 is the last usable index and 32 is refused
    // with an error.
    LayerMask::SetLayerName(32, "Bad");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "outside 0..31"), 1);
    // The names outlive this test, so without the reset "Enemies" would still be there for tests
    // that run later in the same process.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemies"), -1);
}
