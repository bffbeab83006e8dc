// Gradients and particle simulation (headless, seeded).
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using namespace engine;

namespace {

using testing_support::kFrame;

// Compares channel by channel with a small tolerance, since blended colours carry rounding errors;
// `what` tells which case failed.
void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4) << what;
}

TEST(GradientTest, EvaluatesBetweenKeysInAnyOrder) {
    Gradient g;
    // Keys deliberately out of order: content may list them so.
    g.colorKeys = {{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.25f}, {Color(0, 1, 0), 0.5f}};
    g.alphaKeys = {{1, 0}, {0, 1}};
    // Colour and alpha blend independently, each between its own neighbouring keys. At t = 0.375
    // the colour is halfway from red (0.25) to green (0.5), giving {0.5, 0.5, 0}, while alpha runs
    // from 1 at 0 to 0 at 1, giving 0.625.
    struct Case {
        float t;
        Color want;
    } cases[] = {
        {-1, {1, 0, 0, 1}},       // clamped, before the first key: its colour
        {0.1f, {1, 0, 0, 0.9f}},  // before the first colour key, alpha still blends
        {0.375f, {0.5f, 0.5f, 0, 0.625f}},
        {0.5f, {0, 1, 0, 0.5f}},
        {0.75f, {0, 0.5f, 0.5f, 0.25f}},
        {2, {0, 0, 1, 0}},
    };
    for (const Case& c : cases)
        ExpectColor(g.Evaluate(c.t), c.want, "t=" + std::to_string(c.t));

    g.mode = GradientMode::Fixed;
    // 0.3 lies between red at 0.25 and green at 0.5, so the colour is green. The next alpha key is
    // the one at 1, whose alpha is 0, so the result is fully transparent.
    ExpectColor(g.Evaluate(0.3f), {0, 1, 0, 0}, "fixed mode holds the next key's value");
    ExpectColor(Gradient{}.Evaluate(0.5f), Color::white(), "no keys: opaque white");
    ExpectColor(Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 0}).Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f},
                "two colours");
}

class ParticleTest : public ::testing::Test {
protected:
    World world;
    // The rate is 0 so that a test sees just the particles it asks for by rate, burst or Emit. The
    // object is switched on last because playOnAwake is read when it wakes.
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);  // set fields before it wakes
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 0;
        ps->startLifetime = 1;
        ps->startSpeed = 2;
        go->SetActive(true);
        return ps;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // division lands just under an integer.
        int frames = int(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            world.RunFrame(kFrame);
    }
};

TEST_F(ParticleTest, StopEndsEmissionButLiveParticlesFinishTheirLives) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 60;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5);
    // 60 a second for half a second makes about 30; the bound of 28 leaves room for frame rounding
    // at the ends.
    int live = ps->particleCount();
    EXPECT_GE(live, 28);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // At the stop the ages run from 0 to 0.5 s. After 0.6 s more, those that were older than about
    // 0.4 s have passed their lifetime of 1 s and the rest still live.
    Run(0.6);  // the oldest (0.5 s old at the stop) are gone, the youngest live on
    EXPECT_GT(ps->particleCount(), 0) << "stopping does not kill live particles";
    EXPECT_LT(ps->particleCount(), live) << "and makes no new ones";
    EXPECT_TRUE(ps->IsAlive());
    // By now even the youngest is 1.6 s past the stop, longer than its lifetime.
    Run(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    // Clear removes the particles but does not stop the system, so emission goes on in the run
    // below.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.5);
    EXPECT_GT(ps->particleCount(), 0) << "Play after Stop emits again";
}

TEST_F(ParticleTest, EmissionFollowsRateAndBurstsOverGameTime) {
    ParticleSystem* ps = MakeSystem();
    // Nothing dies during the test with so long a life, so the particle count equals the number
    // emitted so far.
    ps->startLifetime = 100;
    ps->rateOverTime = 10;
    ps->duration = 1;
    ps->looping = true;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->Play();
    Run(1.0 - 1e-6);
    // One cycle: 10 by rate, 5 at its start, 3 halfway.
    EXPECT_NEAR(ps->particleCount(), 18, 1);
    Run(1.0);
    EXPECT_NEAR(ps->particleCount(), 36, 1) << "the second cycle repeats the bursts";

    // The frames below still run; it is the game time they pass on that stands still, so neither
    // count nor position may change.
    Time::SetTimeScale(0);
    int before = ps->particleCount();
    Vector3 p = ps->particles()[0].position;
    Run(0.5);
    EXPECT_EQ(ps->particleCount(), before) << "a time scale of 0 freezes the effect";
    EXPECT_EQ(ps->particles()[0].position, p);
    // The scale is static state. It must be back at 1 before the pause is tested, or the frozen
    // scale would hide a pause that does nothing, and later tests would inherit it.
    Time::SetTimeScale(1);
    world.SetPaused(true);
    Run(0.5);
    EXPECT_EQ(ps->particles()[0].position, p) << "so does a paused world";
}

TEST_F(ParticleTest, OneShotPlaysItsCycleThenStopsOnceEmpty) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.3f;
    ps->bursts = {{0, 20}};
    ps->Play();
    world.RunFrame(kFrame);
    EXPECT_EQ(ps->particleCount(), 20);
    // The burst dies after 0.3 s and the cycle ends at 0.5 s, so within 0.6 s both conditions for
    // stopping are met.
    Run(0.6);
    EXPECT_TRUE(ps->particleCount() == 0);
    EXPECT_FALSE(ps->isPlaying()) << "the cycle ended and the last particle died";
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 4) << "Emit works on a stopped system";
}

TEST_F(ParticleTest, PlayOnAwakeAndGravityAndTheSeedMakeRunsRepeat) {
    // Builds a separate world for each seed, plays 60 frames and returns the particle positions,
    // so that no state of one run reaches the next. playOnAwake keeps its default, which has to be
    // true for the isPlaying check to hold.
    auto run = [](uint32_t seed) {
        World w(WorldDef{.seed = seed});
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 30;
        ps->startSpeed = MinMax(1, 4);
        ps->shape = ParticleShape::Sphere;
        ps->gravityModifier = 1;
        ps->simulationSpace = ParticleSpace::World;
        go->transform()->SetPosition({0, 10, 0});
        go->SetActive(true);  // plays on awake
        for (int i = 0; i < 60; ++i)
            w.RunFrame(kFrame);
        EXPECT_TRUE(ps->isPlaying());
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    std::vector<Vector3> a = run(7), b = run(7), c = run(8);
    // Positions are compared exactly, not within a tolerance: the same seed must repeat bit for
    // bit. The height bound below works out as 10 - 3.14 + 4 = 10.86, where the 4 allows for the
    // top start speed pointing straight up for a second.
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The first particle has fallen for almost a second, below where it started (around y = 10).
    EXPECT_LT(a[0].y, 10 - 0.5f * 9.81f * 0.8f * 0.8f + 4);
}

}  // namespace
