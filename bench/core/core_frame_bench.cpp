// The cost of one World::RunFrame for N scene objects, each with a behaviour that updates its transform,
// an endless yoyo scale tween and a routine that waits a frame in a loop: the per-object price of the
// engine's core (tick lists, routine scheduler, tween manager, handle look-ups).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"

namespace {

class Drifter : public engine::Behaviour {
    ENGINE_CLASS(Drifter, engine::Behaviour)

    void Update() override {
        phase_ += engine::Time::deltaTime();
        engine::Vector3 p = transform()->localPosition();
        p.x = std::sin(phase_) * 0.1f;
        transform()->SetLocalPosition(p);
    }

private:
    float phase_ = 0;
};

// Owns a routine, has no Update.
class Idle : public engine::Behaviour {
    ENGINE_CLASS(Idle, engine::Behaviour)
};

int g_routineSteps = 0;

engine::Routine WaitFrames() {
    for (;;) {
        ++g_routineSteps;
        co_await engine::NextFrame{};
    }
}

// What each object carries; the full frame has all three.
enum Parts : int { kBehaviour = 1, kTween = 2, kRoutine = 4, kAll = 7 };

void Populate(int n, int parts) {
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object" + std::to_string(i));
        go->transform()->SetLocalPosition({float(i % 100), 0, float(i / 100)});
        if (parts & (kBehaviour | kRoutine)) {
            // A routine needs an owner; without kBehaviour the owner has no Update.
            engine::Behaviour* owner = (parts & kBehaviour)
                                           ? static_cast<engine::Behaviour*>(go->AddComponent<Drifter>())
                                           : go->AddComponent<Idle>();
            if (parts & kRoutine) owner->StartCoroutine(WaitFrames());
        }
        if (parts & kTween)
            engine::Tweens::Scale(go->transform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void RunFrames(benchmark::State& state, int parts) {
    const int n = int(state.range(0));
    engine::World world;
    Populate(n, parts);
    for (int i = 0; i < 10; ++i)
        world.RunFrame(1.0 / 60.0);  // Start has run; steady state

    for (auto _ : state)
        world.RunFrame(1.0 / 60.0);

    state.counters["objects"] = double(n);
    // Seconds of one frame per object (printed with an SI prefix: 65n is 65 ns).
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The figure scripts/bench core reports.
void CoreFrame(benchmark::State& state) {
    RunFrames(state, kAll);
}

// The same frame with one part per object, to see which part costs what.
void CoreFrameBehaviourOnly(benchmark::State& state) {
    RunFrames(state, kBehaviour);
}
void CoreFrameTweenOnly(benchmark::State& state) {
    RunFrames(state, kTween);
}
void CoreFrameRoutineOnly(benchmark::State& state) {
    RunFrames(state, kRoutine);
}

// Tearing a populated scene down (the world's destruction: OnDisable, OnDestroy, routines stopped).
void CoreTeardown(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        Populate(n, kAll);
        world->RunFrame(1.0 / 60.0);
        state.ResumeTiming();
        world.reset();
    }
    state.counters["objects"] = double(n);
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(CoreFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoreFrameBehaviourOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoreFrameTweenOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoreFrameRoutineOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoreTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
