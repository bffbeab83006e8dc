// When tweens run and end: clocks, loops, delays, kills and target lifetimes, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

namespace engine {
namespace {

using testing_support::kFrame;

// googletest builds a new fixture for each test, so every test starts with an empty World.
// Callbacks may capture a test's locals by reference because frames are stepped from the test body
// alone.
class TweenTiming : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(kFrame);
    }
    Transform* Make(const char* name) { return GameObject::Create(name)->transform(); }

    World world;
};

TEST_F(TweenTiming, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    Transform* game = Make("Game");
    Transform* real = Make("Real");
    Tweens::MoveX(game, 10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) moves this tween to real time, so it keeps going while the time scale is 0.
    Tweens::MoveX(real, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(game->position().x, 0);
    EXPECT_NEAR(real->position().x, 5, 1e-3);

    Time::SetTimeScale(1);
    // The real-time tween reaches 60 frames and ends; the other has had just these 30 and is
    // halfway.
    Frames(30);
    EXPECT_NEAR(game->position().x, 5, 1e-3);
    EXPECT_EQ(real->position().x, 10);
}

// Each yoyo traversal is one loop: the last traversal decides where the tween ends.
TEST_F(TweenTiming, LoopsEndOnTimeWhereTheirLastTraversalEnds) {
    struct Case {
        int loops;
        LoopType type;
        int frames;  // 0.25 s per loop at 60 frames per second
        float endScale;
    };
    // Frames are loops × 0.25 × 60, so 8 loops take 120. An even number of yoyo loops ends back at
    // scale 1, an odd number at 1.3, and Restart always ends at 1.3.
    const Case cases[] = {
        {8, LoopType::Yoyo, 120, 1.0f},
        {3, LoopType::Yoyo, 45, 1.3f},
        {2, LoopType::Restart, 30, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, yoyo " << (c.type == LoopType::Yoyo));
        Transform* t = Make("Pulse");
        int completed = 0, steps = 0;
        Tween tween = Tweens::Scale(t, 1.3f, 0.25f)
                          .SetLoops(c.loops, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completed; });
        // Stopping one frame early shows that the end comes neither sooner nor later than the
        // table says.
        Frames(c.frames - 1);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(steps, c.loops - 1);
        Frames(1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completed, 1);
        // The last loop reports its step as well as the completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(t->localScale(), Vector3(c.endScale, c.endScale, c.endScale));
        Frames(5);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTiming, YoyoTurnsBackAtTheEndOfEachLoop) {
    Transform* t = Make("Pulse");
    Tweens::Scale(t, 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(15);
    EXPECT_NEAR(t->localScale().x, 2, 1e-4);
    Frames(15);
    EXPECT_NEAR(t->localScale().x, 1, 1e-4);
    // 6000 frames are 400 loops, an even number, so the scale is back at 1. The tolerance is wider
    // than above because rounding can add up over that many frames.
    Frames(6000);  // endless: still going, and still on the beat after 100 s
    EXPECT_NEAR(t->localScale().x, 1, 1e-3);
    Frames(15);
    EXPECT_NEAR(t->localScale().x, 2, 1e-3);
}

TEST_F(TweenTiming, DelayWaitsAndStartValuesAreReadWhenItEnds) {
    Transform* t = Make("Mover");
    bool done = false;
    Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
    Frames(15);
    t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    // 15 frames finish the delay and 30 are half of the move from 4 to 10, which gives 7. A start
    // value read at creation would give 5.
    Frames(15 + 30);
    EXPECT_NEAR(t->position().x, 7, 1e-3);
    Frames(29);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->position().x, 10);
}

TEST_F(TweenTiming, NewTweensStepFirstInTheNextTweenPass) {
    Transform* first = Make("First");
    Transform* second = Make("Second");
    Tweens::MoveX(first, 1, 0.1f).OnComplete([&] { Tweens::MoveX(second, 1, 1).SetEase(Ease::Linear); });
    Frames(6);  // 0.1 s: the first ends and makes the second during the tween pass
    EXPECT_EQ(first->position().x, 1);
    // The new tween is not stepped in the pass that created it, otherwise it would already have
    // moved by 1/60.
    EXPECT_EQ(second->position().x, 0);
    Frames(1);
    EXPECT_NEAR(second->position().x, 1.0f / 60, 1e-5);

    // Made between frames: its first step is in the next frame, with that frame's whole delta.
    Transform* third = Make("Third");
    Tweens::MoveX(third, 1, 1).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(third->position().x, 1.0f / 60, 1e-5);
}

TEST_F(TweenTiming, KillByTargetStopsOnlyThatTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        Transform* a = Make("A");
        Transform* b = Make("B");
        int aDone = 0, bDone = 0;
        Tweens::MoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
        Tweens::Scale(a, 3.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++aDone; });
        Tweens::LocalMoveY(a, 5, 1).SetDelay(10).OnComplete([&] { ++aDone; });  // still waiting
        Tweens::MoveX(b, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
        // After 0.5 s the move is at 5, the scale has finished one of its two loops and the
        // delayed tween has not started.
        Frames(30);

        // The count includes the tween still waiting out its delay.
        EXPECT_EQ(Tweens::Kill(a, complete), 3);
        EXPECT_FALSE(Tweens::IsTweening(a));
        if (complete) {
            EXPECT_EQ(aDone, 3);
            EXPECT_EQ(a->position().x, 10);
            EXPECT_EQ(a->localScale(), Vector3::one());  // two yoyo loops end where they began
            EXPECT_EQ(a->localPosition().y, 5);          // a waiting tween jumps to its end too
        } else {
            EXPECT_EQ(aDone, 0);
            EXPECT_NEAR(a->position().x, 5, 1e-3);
        }
        float aX = a->position().x;
        // Long enough for the killed move to have reached 10 and for b to finish, so this shows
        // both that a stays put and that b was untouched.
        Frames(60);
        EXPECT_EQ(a->position().x, aX);
        EXPECT_EQ(aDone, complete ? 3 : 0);
        EXPECT_EQ(bDone, 1);
        EXPECT_EQ(b->position().x, 10);
    }
}

TEST_F(TweenTiming, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    GameObject* go = GameObject::Create("Robot");
    Transform* t = go->transform();
    int calls = 0;
    Tween moving = Tweens::MoveX(t, 10, 1).OnComplete([&] { ++calls; });
    Tween waiting = Tweens::Scale(t, 0.01f, 1).SetDelay(0.5f).OnComplete([&] { ++calls; });
    // The getter and setter never touch the object, so the target alone ties this tween to its
    // lifetime.
    Tween byValue = Tweens::To(
                        go, [] { return 0.0f; }, [](float) {}, 1.0f, 1)
                        .OnComplete([&] { ++calls; });
    Frames(10);
    Destroy(go);
    // Two seconds outlast all three tweens, including the delayed one, so a surviving callback
    // would have been counted.
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_FALSE(byValue.IsActive());
    // The handles reading as inactive is not enough; the manager must have dropped the tweens as
    // well.
    EXPECT_EQ(world.GetSystem<engine::TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTiming, HandlesAreWeak) {
    Transform* t = Make("Mover");
    Tween tween = Tweens::MoveX(t, 1, 0.1f);
    Frames(6);
    ASSERT_FALSE(tween.IsActive());
    bool called = false;
    // A dead handle changes nothing, and the slot it named may now hold another tween.
    Tween next = Tweens::MoveX(t, 2, 1).SetEase(Ease::Linear);
    // If these calls reached the new tween, Kill(true) would end it at once and run the callback,
    // so called would become true.
    tween.SetLoops(-1).SetDelay(3).OnComplete([&] { called = true; }).Kill(true);
    Tween{}.SetEase(Ease::Linear).Kill(true);
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(t->position().x, 2);
    EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenTiming, CallbacksMayKillTweens) {
    Transform* pulsing = Make("Pulse");
    Transform* spinning = Make("Spin");
    int steps = 0;
    // Declared before it is assigned because the callback captures it by reference; the first step
    // comes in a later frame, when the handle is already filled in.
    Tween pulse;
    pulse = Tweens::Scale(pulsing, 2.0f, 0.1f).SetLoops(-1).OnStepComplete([&] {
        if (++steps == 3) pulse.Kill();
    });
    Tween spin = Tweens::Scale(spinning, 3.0f, 1).SetLoops(-1, LoopType::Yoyo);
    // Kills by target from inside the completion of a tween on that same target, while the manager
    // is stepping its tweens.
    Tweens::MoveX(spinning, 5, 0.05f).OnComplete([&] { Tweens::Kill(spinning, true); });
    Frames(3);
    EXPECT_FALSE(spin.IsActive());
    // Completing an endless yoyo puts it at the end of a forward traversal, here scale 3.
    EXPECT_EQ(spinning->localScale().x, 3);
    // The pulse loops every 6 frames, so without the kill at step 3 it would have counted about
    // ten steps by now.
    Frames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(world.GetSystem<engine::TweenManager>().activeCount(), 0u);
}

}  // namespace
}  // namespace engine
