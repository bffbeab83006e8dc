/*
 * Checks that a Ref goes null when its object dies, compares by identity and aborts when used
 * dead. Objects die at the end of a frame, so a frame follows each Destroy before the handles are
 * tested.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "support/frame_step.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Ref;
using engine::World;

TEST(Handles, NullAfterDestroyAndNeverRevivedByRecycledSlots) {
    World world;
    std::vector<Ref<GameObject>> dead;
    // 200 rounds of 20 objects leave 4000 dead handles, with storage free for reuse after each
    // round.
    for (int round = 0; round < 200; ++round) {
        std::vector<Ref<GameObject>> alive;
        for (int i = 0; i < 20; ++i)
            alive.emplace_back(GameObject::Create("o" + std::to_string(i)));
        for (auto& r : alive) {
            ASSERT_TRUE(r);
            engine::Destroy(r.get());
        }
        world.RunFrame(testing_support::kFrame);
        for (auto& r : alive)
            dead.push_back(r);
    }
    // Thousands of slots were recycled; every old handle stays null.
    for (auto& r : dead)
        EXPECT_FALSE(r);
    // May occupy storage that a dead handle once named, and must still differ from all of them.
    Ref<GameObject> fresh(GameObject::Create("fresh"));
    for (auto& r : dead)
        EXPECT_NE(r, fresh);
}

TEST(Handles, EqualityIsIdentityAndComponentsSeeTheirObject) {
    World world;
    GameObject* a = GameObject::Create("A");
    auto* rec = a->AddComponent<testing_support::Recorder>();
    Ref<engine::Component> asComponent(rec);
    Ref<testing_support::Recorder> asRecorder(rec);
    // Refs of different static types are equal when they name the same component.
    EXPECT_TRUE(asComponent == asRecorder);
    EXPECT_EQ(asComponent.As<testing_support::Recorder>().get(), rec);
    EXPECT_EQ(rec->name(), "A");
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST(HandlesDeathTest, DereferencingADeadHandleAbortsWithTheName) {
    // This style runs the test binary again for the child process instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, whose error output must contain the name, although the
    // object is already gone when it is printed.
    EXPECT_DEATH(
        {
            World world;
            Ref<GameObject> r(GameObject::Create("Doomed"));
            engine::Destroy(r.get());
            world.RunFrame(testing_support::kFrame);
            (void)r->name();
        },
        "Doomed");
}
