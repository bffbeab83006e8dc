/*
 * Tests coroutines started on a component: when they run, what they wait for and what ends them
 * early. The routines report through a Flags or an int that lives in the test and must outlive the
 * frames being stepped. Each test builds a World and a Host, starts a routine, which runs at once
 * to its first wait, and then steps frames to resume it. A LocalGuard inside some routines shows
 * whether the coroutine frame was destroyed as well as stopped.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::World;

namespace {

using testing_support::kFrame;

struct Host : engine::Behaviour {
    ENGINE_CLASS(Host, engine::Behaviour)
};

struct Flags {
    int steps = 0;
    bool ended = false;
    int destroyedLocals = 0;
};

// The destructor runs when the body finishes and also when a suspended coroutine frame is
// destroyed, so one count covers both ways of ending. A count of 0 would mean a leaked frame.
struct LocalGuard {
    Flags* f;
    ~LocalGuard() { ++f->destroyedLocals; }
};

// A value of 1 in steps means the routine is still waiting or was cancelled there; 2 means it got
// past the wait.
Routine WaitThenMark(Flags* f, float seconds) {
    LocalGuard guard{f};
    ++f->steps;
    co_await engine::WaitForSeconds{seconds};
    ++f->steps;
    f->ended = true;
}

Routine WaitRealtime(Flags* f, float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    f->ended = true;
}

Routine Child(Flags* f) {
    co_await engine::NextFrame{};
    ++f->steps;
}

Routine Parent(Flags* f) {
    co_await Child(f);
    co_await Child(f);
    f->ended = true;
}

Host* MakeHost() {
    return GameObject::Create("Host")->AddComponent<Host>();
}

TEST(Routine, RunsAtOnceUpToFirstWaitAndZeroSecondsResumesNextFrame) {
    World world;
    Host* h = MakeHost();
    Flags f;
    h->StartCoroutine(WaitThenMark(&f, 0.0f));
    EXPECT_EQ(f.steps, 1);  // body ran to its first wait inside StartCoroutine
    EXPECT_FALSE(f.ended);  // never inside the call that started the wait
    world.RunFrame(kFrame);
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.destroyedLocals, 1);
}

TEST(Routine, CancelledByOwnerDestructionDeactivationAndStopAll) {
    enum class Cancel { DestroyOwner, DestroyComponent, Deactivate, StopAll };
    // Each way of cancelling gets its own World and Flags, so a case cannot be affected by the one
    // before it.
    for (Cancel how : {Cancel::DestroyOwner, Cancel::DestroyComponent, Cancel::Deactivate, Cancel::StopAll}) {
        World world;
        Host* h = MakeHost();
        Flags f;
        h->StartCoroutine(WaitThenMark(&f, 0.1f));
        switch (how) {
            case Cancel::DestroyOwner:
                engine::Destroy(h->gameObject());
                break;
            case Cancel::DestroyComponent:
                engine::Destroy(h);
                break;
            case Cancel::Deactivate:
                h->gameObject()->SetActive(false);
                break;
            case Cancel::StopAll:
                h->StopAllCoroutines();
                break;
        }
        // Thirty frames are 0.5 s, far beyond the 0.1 s wait, so a routine that survived
        // cancelling would have set ended by now.
        for (int i = 0; i < 30; ++i)
            world.RunFrame(kFrame);
        EXPECT_FALSE(f.ended) << int(how);
        // The guard was built during StartCoroutine, before the first wait, so cancelling has to
        // destroy it exactly once even though the body never resumes.
        EXPECT_EQ(f.destroyedLocals, 1) << "the frame is destroyed with its locals, case " << int(how);
    }
}

TEST(Routine, DisablingTheOwnerDoesNotStopItsRoutines) {
    World world;
    Host* h = MakeHost();
    Flags f;
    h->StartCoroutine(WaitThenMark(&f, 0.05f));
    // Disabling differs from deactivating the object, which cancels the routine in the test above.
    h->SetEnabled(false);
    for (int i = 0; i < 10; ++i)
        world.RunFrame(kFrame);
    EXPECT_TRUE(f.ended);
}

TEST(Routine, TimeScaleZeroFreezesGameTimeWaitsButNotRealTime) {
    World world;
    Host* h = MakeHost();
    Flags game, real;
    h->StartCoroutine(WaitThenMark(&game, 1.0f));
    h->StartCoroutine(WaitRealtime(&real, 1.0f));
    engine::Time::SetTimeScale(0);
    // Seventy frames are about 1.17 s of real time, enough for the realtime wait, while the scaled
    // clock has not moved.
    for (int i = 0; i < 70; ++i)
        world.RunFrame(kFrame);
    EXPECT_FALSE(game.ended);
    EXPECT_TRUE(real.ended);
    engine::Time::SetTimeScale(1);
    // The game-time wait still needs its full second after the scale returns: 60 frames, and one
    // spare for rounding.
    for (int i = 0; i < 61; ++i)
        world.RunFrame(kFrame);
    EXPECT_TRUE(game.ended);
}

TEST(Routine, NestedRoutineResumesParentWhenItEnds) {
    World world;
    Host* h = MakeHost();
    Flags f;
    h->StartCoroutine(Parent(&f));
    // The first Child ends in this frame and Parent resumes at once, starting the second Child in
    // the same frame. Were Parent resumed a frame later, two frames would not be enough to end it.
    world.RunFrame(kFrame);
    EXPECT_EQ(f.steps, 1);
    world.RunFrame(kFrame);
    EXPECT_EQ(f.steps, 2);
    EXPECT_TRUE(f.ended);
}

TEST(Routine, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    World world;
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    Flags f;
    engine::LogCapture log;
    auto handle = h->StartCoroutine(WaitThenMark(&f, 0));
    EXPECT_FALSE(handle);
    // The body must not run even up to its first wait, unlike a start on an active object.
    EXPECT_EQ(f.steps, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "StartCoroutine"), 1);
}

Routine SelfDeactivating(Host* h, Flags* f) {
    LocalGuard guard{f};
    co_await engine::NextFrame{};
    h->gameObject()->SetActive(false);  // cancels this very routine while it runs
    // Still runs, because a coroutine cannot be destroyed while it is executing; cancellation
    // takes effect at the next co_await.
    ++f->steps;
    co_await engine::NextFrame{};
    f->ended = true;
}

TEST(Routine, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    World world;
    Host* h = MakeHost();
    Flags f;
    h->StartCoroutine(SelfDeactivating(h, &f));
    for (int i = 0; i < 5; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(f.steps, 1);
    EXPECT_FALSE(f.ended);
    EXPECT_EQ(f.destroyedLocals, 1);
}

Routine EndOfFrameMarker(int* frameSeen) {
    co_await engine::EndOfFrame{};
    *frameSeen = engine::Time::frameCount();
}

TEST(Routine, EndOfFrameWaitResumesInTheSameFrame) {
    World world;
    Host* h = MakeHost();
    world.RunFrame(kFrame);
    // Stays -1 if the routine does not resume within the single frame that follows, so a resume
    // one frame late fails too.
    int seen = -1;
    h->StartCoroutine(EndOfFrameMarker(&seen));
    world.RunFrame(kFrame);
    // One frame ran before the start, so the frame in which the wait began and ended is number 2.
    EXPECT_EQ(seen, 2);
}

}  // namespace
