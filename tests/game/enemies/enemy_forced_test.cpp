#include <algorithm>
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
    // Both robots carry the effect templates, so a test can count one effect per robot. They stand
    // 6 units apart.
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"A", {-3, 0, 12}, kEffects}, {"B", {3, 0, 12}, kEffects}}}};
        BuildLevel(level);
        a = Robot("A");
        b = Robot("B");
        ASSERT_NE(a, nullptr);
    }
    // A kinematic body is not moved by physics, so these three together mean that the agent has
    // the robot back.
    bool Walking(Enemy* e) {
        return e->agent()->enabled() && e->animator()->enabled() && e->rb()->isKinematic();
    }
    // Plain pointers to robots that a test may destroy; after a death, ask Robot("A") by name
    // instead of using them.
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
        // Frames are counted from 1, so the bounds below accept 121 to 143 frames. If the robot is
        // never handed back the value stays -1 and the first bound fails.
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
        // Set again before every frame, so friction cannot bring the robot to rest. The delay
        // stays at 0 after 3 s, which shows that rolling time does not count towards the 2 s of
        // lying still.
        a->rb()->SetVelocity({1, 0, 0});
        Frames(1);
    }
    EXPECT_FALSE(a->rb()->isKinematic());
    EXPECT_FLOAT_EQ(a->delayEnableRb(), 0);
}

TEST_F(EnemyForcedTest, AFrozenRobotStaysExactlyWhereItIs) {
    // Lifted off the ground so that gravity or the agent, if either were still at work, would move
    // it and break the exact comparison below.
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
    // rfind with position 0 matches only at the start, so any sound whose name begins with Punch
    // will do.
    EXPECT_EQ(sounds[0].rfind("Punch", 0), 0u);
    EXPECT_EQ(sounds[1], "WhooshWind");
    EXPECT_FLOAT_EQ(engine::Trace::Last("sound")->fields["volume"].get<float>(), 0.25f);
    std::vector<engine::GameObject*> fx = MapChildren("Face2");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform()->position(), hit);
    Seconds(0.3f);
    EXPECT_GT(a->transform()->position().z, z + 1);  // the character faces +Z on the first step
}

// The punch's figures on the robot's motion: an impulse of 20 along the character's forward (+Z on the
// first step), landing half a unit above the robot's origin, a quarter below its centre of mass (0.75
// up), so it also tips the robot backward over the x axis. The robot floats, heavy, so the spin stays
// below the engine's cap; a twin given a unit torque impulse tells its inertia.
TEST_F(EnemyForcedTest, APunchPushesByTwentyAndTipsTheRobotFromHalfAUnitUp) {
    const float mass = 20;
    for (Enemy* e : {a, b}) {
        e->EnableRb(true);
        e->rb()->SetUseGravity(false);
        e->rb()->SetMass(mass);
        e->transform()->SetPosition(e->transform()->position() + engine::Vector3{0, 1, 0});
    }
    Frames(1);
    ASSERT_NEAR((a->rb()->worldCenterOfMass() - a->transform()->position()).y, 0.75f, 1e-4f);
    a->Repulse(a->transform()->position());
    b->rb()->AddTorque(engine::Vector3::right(), engine::ForceMode::Impulse);
    Frames(2);
    const engine::Vector3 unitSpin = b->rb()->angularVelocity();  // 1 / inertia about x
    ASSERT_GT(unitSpin.x, 0);
    struct Figure {
        const char* what;
        float measured, expected;
    };
    const Figure figures[] = {
        {"momentum along the aim", a->rb()->velocity().z * mass, 20},
        {"momentum across the aim", a->rb()->velocity().x * mass, 0},
        {"tip about x, in unit spins", a->rb()->angularVelocity().x / unitSpin.x, (0.5f - 0.75f) * 20},
    };
    for (const Figure& f : figures)
        EXPECT_NEAR(f.measured, f.expected, 0.03f * 20) << f.what;
}

TEST_F(EnemyForcedTest, ARocketFlightClimbsSixtyUnitsInThreeSecondsThenExplodes) {
    // The agents go off first, since an enabled agent would also steer the transform that the
    // flight moves.
    a->agent()->SetEnabled(false);
    b->agent()->SetEnabled(false);
    bool done = false;
    a->StartCoroutine(a->Rocket(0, 3, [&] { done = true; }));
    b->StartCoroutine(b->Rocket(-1, 3, nullptr));
    // Two flights begin in the same frame but one sound is heard, because repeats so close
    // together are throttled. The same holds for the single Explosion beside two explosion
    // effects.
    EXPECT_EQ(SoundCount("Flyloop"), 1);
    float path = 0;
    engine::Vector3 last = a->transform()->position();
    engine::Quaternion startA = a->transform()->rotation(), startB = b->transform()->rotation();
    for (int i = 0; i < 60 * 3 + 2 && !done; ++i) {
        Frames(1);
        path += (a->transform()->position() - last).magnitude();
        last = a->transform()->position();
        if (i == 60) {  // a direction of 0 rolls the same way as -1
            // The turn since the start, in the robot's own axes. The 30 degree check proves that
            // there was a roll, so two robots that never turned cannot pass as equal.
            engine::Quaternion turnedA = engine::Quaternion::Inverse(startA) * a->transform()->rotation();
            engine::Quaternion turnedB = engine::Quaternion::Inverse(startB) * b->transform()->rotation();
            EXPECT_GT(engine::Quaternion::Angle(turnedA, engine::Quaternion::identity()), 30.0f);
            EXPECT_LT(engine::Quaternion::Angle(turnedA, turnedB), 0.5f);
        }
    }
    ASSERT_TRUE(done);
    // 60 units in 3 s is 20 a second, or a third of a unit per frame; the tolerance is one such
    // frame plus rounding. The path is summed frame by frame, so it measures distance travelled,
    // not height gained.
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
    // 0.35 + 0.1 = 0.45 s after the press, just past the start of the flight at 0.4 s.
    Seconds(0.1f);
    EXPECT_EQ(SoundCount("Flyloop"), 1);
    for (int i = 0; i < 60 * 5 && Robot("A"); ++i)
        Frames(1);
    EXPECT_EQ(Robot("A"), nullptr);
    const engine::TraceEvent* death = nullptr;
    // Keeps the last matching event. The names vary after DeathRobot, so only the beginning is
    // compared.
    for (const engine::TraceEvent& e : engine::Trace::Events())
        if (e.kind == "sound" && e["name"].get<std::string>().rfind("DeathRobot", 0) == 0) death = &e;
    ASSERT_NE(death, nullptr);
    EXPECT_FLOAT_EQ((*death)["volume"].get<float>(), 0.75f);
}

// The flight lasts a time drawn from 2 to 4 s, after the 0.4 s the rockets take to appear: eight
// robots on rockets each go between 2.4 and 4.4 s after the press, and their times spread over the
// range.
class RocketFlightTimesTest : public testing_support::RobotLevelFixture {};

TEST_F(RocketFlightTimesTest, EachFlightLastsBetweenTwoAndFourSeconds) {
    LevelDef level;
    level.steps.resize(1);
    for (int i = 0; i < 8; ++i)
        level.steps[0].robots.push_back({"R" + std::to_string(i), {-7 + 2.0f * float(i), 0, 12}, kEffects});
    BuildLevel(level);
    std::vector<engine::Ref<Enemy>> robots;
    for (int i = 0; i < 8; ++i) {
        robots.emplace_back(Robot("R" + std::to_string(i)));
        robots.back()->RocketPower();
    }
    std::vector<float> gone(robots.size(), -1);
    for (int f = 1; f <= 60 * 5; ++f) {
        Frames(1);
        for (size_t i = 0; i < robots.size(); ++i)
            if (!robots[i] && gone[i] < 0) gone[i] = float(f) / 60;
    }
    for (float t : gone) {
        EXPECT_GE(t, 2.4f);
        EXPECT_LE(t, 4.4f + 2.0f / 60);
    }
    EXPECT_GT(*std::max_element(gone.begin(), gone.end()) - *std::min_element(gone.begin(), gone.end()),
              1.0f);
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
    // 1.95 + 0.1 = 2.05 s: the pulse has just ended, so the hole is still tiny and the robot has
    // begun to shrink.
    Seconds(0.1f);
    EXPECT_FALSE(a->rb()->isKinematic());
    std::vector<engine::GameObject*> holes = MapChildren("Face4");
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_LT(holes[0]->transform()->localScale().x, 0.2f);
    EXPECT_LT(a->transform()->localScale().x, scale.x);
    Seconds(1.0f);
    // The hole is a child of the map, not of the robot, so it can still be read after the robot
    // has gone.
    EXPECT_EQ(holes[0]->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(Robot("A"), nullptr);
}

// The pulse before the black hole: to 1.3 and back every half second, four times over the 2 s.
TEST_F(EnemyForcedTest, TheExplosionsPulseSwellsTo1_3AndBackEveryHalfSecond) {
    a->Explode();
    int done = 0;
    struct Sample {
        float at, scale;
    };
    for (Sample s : {Sample{0.25f, 1.3f},
                     {0.5f, 1},
                     {0.75f, 1.3f},
                     {1.0f, 1},
                     {1.25f, 1.3f},
                     {1.75f, 1.3f},
                     {2.0f, 1}}) {
        SCOPED_TRACE(s.at);
        const int due = int(s.at * 60 + 0.5f);
        Frames(due - done);
        done = due;
        EXPECT_NEAR(a->transform()->localScale().x, s.scale, 0.01f);
    }
}

TEST_F(EnemyForcedTest, TheDevelopmentKeysActOnEveryRobotOnlyWhenSwitchedOn) {
    engine::Input::InjectKeyDown(engine::KeyCode::G);
    Frames(1);
    // The release gets a frame of its own, so that the next G counts as a new press.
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

// A punch strong enough to throw a robot across a gap lands it where no way leads back to the player:
// it is counted out, so its step can end, while one that lands on its own ground walks back.
class ThrownAcrossTest : public testing_support::RobotLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"A", {-3, 0, 12}}, {"B", {3, 0, 12}}}}};
        // Ground of its own, 20 m past the floor's edge: on the navigation mesh, joined to nothing.
        level.extraChildren = R"({"name": "Island", "transform": {"position": [40, -0.2, 12],
            "scale": [10, 0.4, 10]}, "components": [{"type": "BoxCollider"}]})";
        BuildLevel(level);
        Play();
        Seconds(2.1f);  // landed: A and B walk towards the player
    }
    // Throws `e` under physics to `to` and lets it come to rest and try to walk.
    void Throw(Enemy* e, engine::Vector3 to) {
        e->EnableRb(true);
        e->transform()->SetPosition(to);
        e->rb()->SetVelocity({0, 0, 0});
    }
};

TEST_F(ThrownAcrossTest, ARobotLandingWhereNoWayLeadsBackIsCountedOutAndOneOnItsOwnGroundWalksOn) {
    Enemy* a = Robot("A");
    Enemy* b = Robot("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const engine::Ref<Enemy> stranded(a), home(b);
    Throw(a, {40, 0.3f, 12});
    Throw(b, {8, 0.3f, 20});
    Seconds(2.5f);  // both at rest and handed back to their agents
    ASSERT_TRUE(stranded);
    EXPECT_TRUE(b->agent()->enabled());
    Seconds(2.0f);
    EXPECT_FALSE(stranded);
    EXPECT_TRUE(home);
    ASSERT_NE(map()->currentStep(), nullptr);
    EXPECT_EQ(map()->currentStep()->enemies.size(), 1u);  // B alone keeps the step going
    EXPECT_TRUE(b->agent()->hasPath());
    EXPECT_FALSE(b->agent()->pathIsPartial());
}
