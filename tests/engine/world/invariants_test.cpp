// The engine's own invariants abort with a message that says what to do (debug and asan builds),
// while a game's misuse of Destroy still only logs.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/world/internal/world_access.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

namespace {

using engine::GameObject;
using engine::World;

// Runs a frame from inside a frame, as no behaviour may.
struct Reenters : engine::Behaviour {
    ENGINE_CLASS(Reenters, engine::Behaviour)
    void Update() override { World::Current()->RunFrame(testing_support::kFrame); }
};

#ifndef NDEBUG
TEST(InvariantsDeathTest, RunningAFrameInsideAFrameAbortsSayingWhereFramesRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World world;
            GameObject::Create("Loop")->AddComponent<Reenters>();
            world.RunFrame(testing_support::kFrame);
            world.RunFrame(testing_support::kFrame);
        },
        "RunFrame was called from inside a frame; run frames only from the program's loop");
}

TEST(InvariantsDeathTest, QueueingATemplateForDestructionAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World world;
            GameObject* proto = world.assets().CreateObject("Proto", nullptr);
            engine::WorldAccess::QueueDestroy(world, proto, 0);
        },
        "outside this world's live scene was queued for destruction; queue only through engine::Destroy");
}
#endif

// The public call refuses the same thing with a log line, in every build: a game's mistake, not the
// engine's.
TEST(Invariants, DestroyingATemplateLogsAndKeepsIt) {
    World world;
    engine::LogCapture log;
    GameObject* proto = world.assets().CreateObject("Proto", nullptr);
    engine::Destroy(proto);
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not in the live scene"), 1);
    EXPECT_EQ(world.assets().FindObject("Proto"), proto);
}

// A nested world (the content check runs one inside a game) is current while it lives: an object of the
// outer world is not its to destroy, and stays.
TEST(Invariants, DestroyingAnotherWorldsObjectLogsAndKeepsIt) {
    World outer;
    engine::Ref<GameObject> kept = GameObject::Create("Kept");
    {
        World nested;
        engine::LogCapture log;
        engine::Destroy(kept.get());
        nested.RunFrame(testing_support::kFrame);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not in the live scene"), 1);
    }
    outer.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(kept);
}

}  // namespace
