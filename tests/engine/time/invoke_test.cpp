/*
 * Tests calls scheduled by operation name on a component. Each test builds a World, adds a Caller
 * and steps whole frames, so the recorded times depend on frame counts and not on the wall clock.
 * Caller's Tick stores the game time at which it ran, which lets the tests check both how often
 * and when a call arrived. The tests cover repetition, cancelling, disabled and destroyed owners,
 * unknown names and a stopped time scale.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using engine::GameObject;
using engine::World;

namespace {

using testing_support::kFrame;

// The string given to Operation in Describe is the key that Invoke, InvokeRepeating, IsInvoking
// and CallOperation use, so it must match the name passed in the tests.
struct Caller : engine::Behaviour {
    ENGINE_CLASS(Caller, engine::Behaviour)
    std::vector<float> hits;
    void Tick() { hits.push_back(engine::Time::time()); }
    static void Describe(engine::ClassBuilder<Caller>& c) { c.Operation("Tick", &Caller::Tick); }
};

engine::Routine Mark(bool* done) {
    co_await engine::WaitForSeconds{0.5f};
    *done = true;
}

TEST(Invoke, RepeatsAreScheduledFromTheirDueTime) {
    World world;
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    c->InvokeRepeating("Tick", 0.1f, 0.25f);
    // 0.1, 0.35, 0.6, 0.85 within one second; frames of 1/60 s never push the schedule late.
    for (int i = 0; i < 60; ++i)
        world.RunFrame(kFrame);
    ASSERT_EQ(c->hits.size(), 4u);
    const float due[] = {0.1f, 0.35f, 0.6f, 0.85f};
    for (int i = 0; i < 4; ++i) {
        // A call runs in the first frame at or after its due time, so it may be up to one frame
        // late: the 0.35 s call must land from 0.3499 to just under 0.3667. The 1e-4 absorbs float
        // rounding.
        EXPECT_GE(c->hits[size_t(i)], due[i] - 1e-4f);
        EXPECT_LT(c->hits[size_t(i)], due[i] + float(kFrame));
    }
}

TEST(Invoke, SurvivesDisablingAndDeactivationEndsWithDestruction) {
    World world;
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke("Tick", 0.1f);
    c->SetEnabled(false);
    c->gameObject()->SetActive(false);
    // Ten frames are about 0.167 s, enough for the 0.1 s call although its component is disabled
    // and its object inactive.
    for (int i = 0; i < 10; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(c->hits.size(), 1u);

    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    engine::Destroy(c->gameObject());
    world.RunFrame(kFrame);
    EXPECT_EQ(world.invokes().pendingCount(), 0u);
}

TEST(Invoke, CancelInvokeLeavesRoutinesAndTweensAlone) {
    World world;
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    bool routineDone = false, tweenDone = false;
    c->StartCoroutine(Mark(&routineDone));
    engine::Tweens::MoveX(c->transform(), 3, 0.3f).OnComplete([&] { tweenDone = true; });
    c->Invoke("Tick", 0.2f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    c->CancelInvoke();
    EXPECT_FALSE(c->IsInvoking());
    // Forty frames are about 0.67 s, longer than the cancelled 0.2 s call, the 0.3 s tween and the
    // 0.5 s wait, so each had time to show its outcome.
    for (int i = 0; i < 40; ++i)
        world.RunFrame(kFrame);
    EXPECT_TRUE(c->hits.empty());
    EXPECT_TRUE(routineDone);
    EXPECT_TRUE(tweenDone);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 3);
}

TEST(Invoke, UnknownNameLogsAnErrorAndDoesNothing) {
    World world;
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    engine::LogCapture log;
    c->Invoke("Nope", 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nope"), 1);
    EXPECT_FALSE(c->IsInvoking());
    EXPECT_FALSE(c->CallOperation("Nope"));
    EXPECT_TRUE(c->CallOperation("Tick"));
}

TEST(Invoke, ZeroDelayRunsOnALaterFrameAndTimeScaleZeroHoldsIt) {
    World world;
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke("Tick", 0);
    EXPECT_TRUE(c->hits.empty());
    world.RunFrame(kFrame);
    EXPECT_EQ(c->hits.size(), 1u);
    c->Invoke("Tick", 0.1f);
    engine::Time::SetTimeScale(0);
    // Half a second of frames is five times the delay, but game time stands still and the call
    // remains pending.
    for (int i = 0; i < 30; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(c->hits.size(), 1u);
}

}  // namespace
