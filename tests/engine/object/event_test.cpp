/*
 * Checks who gets called when an Event's subscriber list changes, through a dead owner, edits
 * during a dispatch, or an Invoke inside an Invoke.
 */
#include <gtest/gtest.h>

#include "engine/object/event.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using engine::GameObject;
using engine::World;

TEST(Event, SubscriberWhoseOwnerDiedIsSkippedAndDropped) {
    World world;
    engine::Event<int> ev;
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    ev.Subscribe(owner, [&](int v) { calls += v; });
    ev.Subscribe([&](int v) { calls += 10 * v; });
    ev.Invoke(1);
    EXPECT_EQ(calls, 11);
    engine::Destroy(owner);
    // The owner is gone only after the end of the frame. The next Invoke then adds just 10 to the
    // earlier 11.
    world.RunFrame(testing_support::kFrame);
    ev.Invoke(1);
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(ev.size(), 1u);
}

TEST(Event, ChangesDuringDispatchTakeEffectFromTheNextDispatch) {
    engine::Event<> ev;
    std::vector<std::string> seen;
    // Declared ahead of both lambdas because the first captures it by reference; its real value
    // arrives before the first Invoke.
    engine::SubscriptionId second = 0;
    ev.Subscribe([&] {
        seen.push_back("first");
        ev.Unsubscribe(second);
        // Runs on every dispatch, so the second Invoke adds one more subscriber, which that
        // dispatch must not call.
        ev.Subscribe([&] { seen.push_back("added"); });
    });
    second = ev.Subscribe([&] { seen.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    seen.clear();
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, NestedDispatchSeesTheSameSubscribers) {
    engine::Event<int> ev;
    std::vector<int> seen;
    ev.Subscribe([&](int depth) {
        seen.push_back(depth);
        // Stops the recursion at depth 2.
        if (depth < 2) ev.Invoke(depth + 1);
    });
    ev.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}
