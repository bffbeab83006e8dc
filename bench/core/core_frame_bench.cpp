// The cost of one World::RunFrame for N scene objects, each with a behaviour that updates its transform,
// an endless yoyo scale tween and a routine that waits a frame in a loop: the per-object price of the
// engine's core (tick lists, routine scheduler, tween manager, handle look-ups).
#include <benchmark/benchmark.h>

#include <cmath>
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

    engine::Routine CountFrames() {
        for (;;) {
            ++frames_;
            co_await engine::NextFrame{};
        }
    }

private:
    float phase_ = 0;
    int frames_ = 0;
};

void CoreFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object" + std::to_string(i));
        go->transform()->SetLocalPosition({float(i % 100), 0, float(i / 100)});
        auto* d = go->AddComponent<Drifter>();
        d->StartCoroutine(d->CountFrames());
        engine::Tweens::Scale(go->transform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i)
        world.RunFrame(1.0 / 60.0);  // Start has run; steady state

    for (auto _ : state)
        world.RunFrame(1.0 / 60.0);

    state.counters["objects"] = double(n);
    // Seconds of one frame per object (printed with an SI prefix: 65n is 65 ns).
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(CoreFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
