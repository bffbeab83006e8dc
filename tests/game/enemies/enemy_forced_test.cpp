#include <functional>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using testing_support::LevelDef;

namespace {

// Stand-ins for the effect templates: any template shows where the code puts them.
const char* kEffects =
    R"("_hitFx": {"asset": "Prefabs/Faces/Face2"}, "_rocketFx": {"asset": "Prefabs/Faces/Face3"},
    "_rocketPrefab": {"asset": "Prefabs/Faces/Face5"}, "_prefBlackHole": {"asset": "Prefabs/Faces/Face4"})";

class EnemyForcedTest : public testing_support::RobotLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"A", {-3, 0, 12}, kEffects}, {"B", {3, 0, 12}, kEffects}}}};
        BuildLevel(level);
        a = Robot("A");
        b = Robot("B");
        ASSERT_NE(a, nullptr);
    }
    bool Walking(Enemy* e) {
        return e->agent()->enabled() && e->animator()->enabled() && e->rb()->isKinematic();
    }
    Enemy* a = nullptr;
    Enemy* b = nullptr;
};

TEST_F(EnemyForcedTest, ARobotLyingStillUnderPhysicsWalksAgainAfterMoreThanTwoSeconds) {
    a->EnableRb(true);
    EXPECT_FALSE(a->agent()->enabled());
    EXPECT_FALSE(a->animator()->enabled());
    EXPECT_FALSE(a->rb()->isKinematic());
    float handedBack = -1;
    for (int i = 0; i < 60 * 4 && handedBack < 0; ++i) {
        Frames(1);
        if (a->rb()->isKinematic()) handedBack = float(i + 1) / 60.0f;
    }
    EXPECT_GT(handedBack, 2.0f);
    EXPECT_LT(handedBack, 2.4f);
    EXPECT_TRUE(Walking(a));
    EXPECT_FLOAT_EQ(a->delayEnableRb(), 0);
}

TEST_F(EnemyForcedTest, ARobotStillRollingStaysUnderPhysics) {
    a->EnableRb(true);
    for (int i = 0; i < 60 * 3; ++i) {
        a->rb()->SetVelocity({1, 0, 0});
        Frames(1);
    }
    EXPECT_FALSE(a->rb()->isKinematic());
    EXPECT_FLOAT_EQ(a->delayEnableRb(), 0);
}

TEST_F(EnemyForcedTest, AFrozenRobotStaysExactlyWhereItIs) {
    a->transform()->SetPosition(a->transform()->position() + engine::Vector3{0, 1, 0});  // in the air
    Frames(1);
    engine::Vector3 at = a->transform()->position();
    a->DisableAll(true);
    Seconds(3);
    EXPECT_EQ(a->transform()->position(), at);
    EXPECT_TRUE(a->rb()->isKinematic());
    EXPECT_FALSE(a->rb()->useGravity());
    EXPECT_FALSE(a->agent()->enabled());
    EXPECT_FALSE(a->animator()->enabled());
}

TEST_F(EnemyForcedTest, APunchHandsTheRobotToPhysicsAndPushesItAlongTheAim) {
    engine::Vector3 hit = a->transform()->position() + engine::Vector3{0, 1.5f, 0};
    float z = a->transform()->position().z;
    engine::Trace::Clear();
    a->Repulse(hit);
    EXPECT_FALSE(a->rb()->isKinematic());
    std::vector<std::string> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].rfind("Punch", 0), 0u);
    EXPECT_EQ(sounds[1], "WhooshWind");
    EXPECT_FLOAT_EQ(engine::Trace::Last("sound")->fields["volume"].get<float>(), 0.25f);
    std::vector<engine::GameObject*> fx = MapChildren("Face2");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform()->position(), hit);
    Seconds(0.3f);
    EXPECT_GT(a->transform()->position().z, z + 1);  // the character faces +Z on the first step
}

TEST_F(EnemyForcedTest, ARocketFlightClimbsSixtyUnitsInThreeSecondsThenExplodes) {
    a->agent()->SetEnabled(false);
    b->agent()->SetEnabled(false);
    bool done = false;
    a->StartCoroutine(a->Rocket(0, 3, [&] { done = true; }));
    b->StartCoroutine(b->Rocket(-1, 3, nullptr));
    EXPECT_EQ(SoundCount("Flyloop"), 1);
    float path = 0;
    engine::Vector3 last = a->transform()->position();
    engine::Quaternion startA = a->transform()->rotation(), startB = b->transform()->rotation();
    for (int i = 0; i < 60 * 3 + 2 && !done; ++i) {
        Frames(1);
        path += (a->transform()->position() - last).magnitude();
        last = a->transform()->position();
        if (i == 60) {  // a direction of 0 rolls the same way as -1
            engine::Quaternion turnedA = engine::Quaternion::Inverse(startA) * a->transform()->rotation();
            engine::Quaternion turnedB = engine::Quaternion::Inverse(startB) * b->transform()->rotation();
            EXPECT_GT(engine::Quaternion::Angle(turnedA, engine::Quaternion::identity()), 30.0f);
            EXPECT_LT(engine::Quaternion::Angle(turnedA, turnedB), 0.5f);
        }
    }
    ASSERT_TRUE(done);
    EXPECT_NEAR(path, 60, 20.0f / 60 + 0.01f);
    EXPECT_EQ(MapChildren("Face3").size(), 2u);  // one explosion per flight
    EXPECT_EQ(engine::Trace::Values("haptic", "strength").back(), "soft");
    EXPECT_EQ(SoundCount("Explosion"), 1);
    EXPECT_EQ(engine::Trace::Values("pause", "name").back(), "Flyloop");
    EXPECT_NE(Robot("A"), nullptr);  // the flight itself destroys nothing: its completion does
}

TEST_F(EnemyForcedTest, RocketPowerFixesRocketsAndTheFlightEndsTheRobot) {
    engine::Trace::Clear();
    a->RocketPower();
    EXPECT_FALSE(a->agent()->enabled());
    std::vector<engine::GameObject*> rockets;
    for (auto& spot : a->_rocketSpot)
        for (engine::Transform* c : spot->children())
            rockets.push_back(c->gameObject());
    ASSERT_EQ(rockets.size(), 2u);
    EXPECT_EQ(rockets[0]->transform()->localScale(), engine::Vector3::zero());
    Seconds(0.35f);
    EXPECT_EQ(rockets[0]->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(SoundCount("Flyloop"), 0);  // the flight starts 0.4 s after the press
    Seconds(0.1f);
    EXPECT_EQ(SoundCount("Flyloop"), 1);
    for (int i = 0; i < 60 * 5 && Robot("A"); ++i)
        Frames(1);
    EXPECT_EQ(Robot("A"), nullptr);
    const engine::TraceEvent* death = nullptr;
    for (const engine::TraceEvent& e : engine::Trace::Events())
        if (e.kind == "sound" && e["name"].get<std::string>().rfind("DeathRobot", 0) == 0) death = &e;
    ASSERT_NE(death, nullptr);
    EXPECT_FLOAT_EQ((*death)["volume"].get<float>(), 0.75f);
}

// The engine's loop belongs to the robot on rockets: whatever ends it before its flight does, the loop
// ends with it; two robots in flight share the one "Flyloop" channel, which plays until both are over.
class RocketLoopTest : public EnemyForcedTest {
protected:
    bool EngineHeard() const {
        auto it = services.sound->channels().find("Flyloop");
        return it != services.sound->channels().end() && it->second.audioSource &&
               it->second.audioSource->isPlaying();
    }
};

TEST_F(RocketLoopTest, ARobotGoneBeforeItsFlightEndsTakesItsEngineWithIt) {
    struct Row {
        const char* how;
        std::function<void(Enemy*)> end;
    };
    const Row rows[] = {
        {"destroyed by another power", [](Enemy* e) { e->DestroyEnemy(); }},
        {"fallen off the arena",
         [](Enemy* e) {
             e->transform()->SetPosition(e->transform()->position() + engine::Vector3{0, -20, 0});
         }},
        {"the level left for home", [this](Enemy*) { game->SetState(Quovar::Game::States::Home); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        Play();
        Seconds(0.1f);
        Enemy* e = Robot("A");
        ASSERT_NE(e, nullptr);
        e->RocketPower();
        Seconds(1.0f);  // 0.6 s into a flight of at least 2 s
        ASSERT_NE(Robot("A"), nullptr);
        ASSERT_TRUE(EngineHeard());
        const engine::Ref<Enemy> flying(e);
        r.end(e);
        Frames(2);
        EXPECT_FALSE(flying);
        EXPECT_FALSE(EngineHeard());
        Seconds(5);  // and it stays silent: nothing of the flight runs on
        EXPECT_FALSE(EngineHeard());
        if (game->state() != Quovar::Game::States::Home) game->SetState(Quovar::Game::States::Home);
        Frames(2);  // a fresh map with A and B again
    }
}

TEST_F(RocketLoopTest, TwoFlightsShareTheEngineUntilTheLastOneIsOver) {
    a->RocketPower();
    Seconds(0.2f);
    b->RocketPower();
    Seconds(0.5f);  // both in flight
    ASSERT_TRUE(EngineHeard());
    a->DestroyEnemy();
    Frames(2);
    EXPECT_TRUE(EngineHeard());  // B still flies
    for (int i = 0; i < 60 * 5 && Robot("B"); ++i)
        Frames(1);
    ASSERT_EQ(Robot("B"), nullptr);
    EXPECT_FALSE(EngineHeard());
}

TEST_F(EnemyForcedTest, AnExplosionPulsesForTwoSecondsThenLeavesAGrowingBlackHole) {
    engine::Vector3 scale = a->transform()->localScale();
    engine::Trace::Clear();
    a->Explode();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CreateHole"});
    Seconds(1.95f);
    EXPECT_TRUE(Walking(a));  // it keeps walking and acting during the pulse
    EXPECT_TRUE(MapChildren("Face4").empty());
    Seconds(0.1f);
    EXPECT_FALSE(a->rb()->isKinematic());
    std::vector<engine::GameObject*> holes = MapChildren("Face4");
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_LT(holes[0]->transform()->localScale().x, 0.2f);
    EXPECT_LT(a->transform()->localScale().x, scale.x);
    Seconds(1.0f);
    EXPECT_EQ(holes[0]->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(Robot("A"), nullptr);
}

TEST_F(EnemyForcedTest, TheDevelopmentKeysActOnEveryRobotOnlyWhenSwitchedOn) {
    engine::Input::InjectKeyDown(engine::KeyCode::G);
    Frames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::G);
    Frames(1);
    EXPECT_FALSE(engine::Tweens::IsTweening(a->transform()));
    Enemy::devKeys = true;
    engine::Input::InjectKeyDown(engine::KeyCode::G);
    Frames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::G);
    EXPECT_TRUE(engine::Tweens::IsTweening(a->transform()));
    EXPECT_TRUE(engine::Tweens::IsTweening(b->transform()));
    engine::Input::InjectKeyDown(engine::KeyCode::H);
    Frames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::H);
    EXPECT_FALSE(a->rb()->isKinematic());
    EXPECT_FALSE(b->rb()->isKinematic());
}

}  // namespace
