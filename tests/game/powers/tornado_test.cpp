#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"
#include "player/button_action.h"
#include "powers/tornado_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::TornadoPower;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped tornado (reach 4, funnel from 0.4) among robots that stand still: the character's jump
// into the step is long, so nobody wakes and walks during the test. A foe far off keeps the step open.
class TornadoTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Target", {0, 0, 12}},
                         {"Ally", {2.5f, 0, 12}},
                         {"Sleeper", {0, 0, 24}},
                         {"Foe", {0, 0, 40}}}}};
        level.strays = {{"Stray", {-2.5f, 0, 12}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Six, &Quovar::Player::prefTornadoPower,
                        "Prefabs/Powers/Tornado");
        Robot("Ally")->StateAlly();
        Robot("Sleeper")->StateOff();
    }
    TornadoPower* Tornado() const { return UnderMap<TornadoPower>(); }
    static float Funnel(TornadoPower* t) { return t->_tornado->transform()->localScale().x; }
};

TEST_F(TornadoTest, TheTargetSpinsAndShrinksUnderTheGrowingFunnelAndIsGoneAtTwoSeconds) {
    Enemy* target = Robot("Target");
    const engine::Vector3 at = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    TornadoPower* tornado = Tornado();
    ASSERT_NE(tornado, nullptr);
    EXPECT_EQ(tornado->transform()->position(), at);
    EXPECT_FALSE(target->rb()->isKinematic());
    EXPECT_FALSE(target->agent()->enabled());
    const float funnel = Funnel(tornado);

    // The first frame turns it by 5 degrees, one at 0.5 s by 20.
    const float yaw = target->transform()->eulerAngles().y;
    Frames(1);
    EXPECT_NEAR(std::fmod(target->transform()->eulerAngles().y - yaw + 360, 360.0f), 5, 0.5f);
    Seconds(0.5f);
    const float before = target->transform()->eulerAngles().y;
    Frames(1);
    EXPECT_NEAR(std::fmod(target->transform()->eulerAngles().y - before + 360, 360.0f), 5 + 30 * (31.0f / 60),
                0.6f);
    EXPECT_FLOAT_EQ(target->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(Funnel(tornado), funnel);

    Seconds(1.0f);  // 1.53 s: half a second of shrinking and growing
    EXPECT_NEAR(target->transform()->localScale().y, 0.47f, 0.03f);
    EXPECT_NEAR(Funnel(tornado), funnel + 3 * 0.53f, 0.08f);
    Seconds(0.4f);  // 1.93 s
    EXPECT_NE(Robot("Target"), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_NEAR(Funnel(tornado), funnel + 3, 0.06f);

    Seconds(6.9f);  // 8.93 s
    EXPECT_EQ(Tornado(), tornado);
    Seconds(0.1f);
    EXPECT_EQ(Tornado(), nullptr);
}

TEST_F(TornadoTest, TheSpinIsCountedPerFrameNotPerSecond) {
    Enemy* target = Robot("Target");
    ASSERT_TRUE(Press("Target"));
    for (int i = 0; i < 60; ++i) {  // half a second at 120 frames a second
        const float yaw = target->transform()->eulerAngles().y;
        Frames(1, 1.0 / 120);
        const float t = float(i + 1) / 120;  // the elapsed time the pass of that frame saw
        ASSERT_NEAR(std::fmod(target->transform()->eulerAngles().y - yaw + 360, 360.0f), 5 + 30 * t, 0.6f)
            << i;
    }
}

// The funnel takes a whole unit off the target's scale in its last second; a robot already shrunk by
// Minus presses, or shrunk during the swallowing, stops at the floor instead of turning inside out.
TEST_F(TornadoTest, TheTargetNeverShrinksBelowTheFloorWhateverTheOrderOfMinusAndTheTornado) {
    struct Row {
        const char* order;
        int minusBefore;    // presses before the tornado
        float minusAt = 0;  // seconds into the swallowing of one more press, 0 for none
    };
    for (Row r :
         {Row{"three Minus, then the tornado", 3}, Row{"the tornado, then Minus while it shrinks", 0, 1.5f},
          Row{"Minus on both sides", 2, 1.2f}}) {
        SCOPED_TRACE(r.order);
        Quovar::Game::States home = Quovar::Game::States::Home;
        game->SetState(home);  // a fresh level each time
        Frames(2);
        Play();
        Seconds(0.1f);
        Enemy* target = Robot("Target");
        for (int i = 0; i < r.minusBefore; ++i) {
            ASSERT_TRUE(Press("Target", TypeRemoteButton::Minus));
            Seconds(0.3f);
        }
        ASSERT_TRUE(Press("Target"));
        const engine::Ref<Enemy> swallowed(target);
        float smallest = 1e9f;
        for (int i = 1; swallowed && i < 150; ++i) {
            if (r.minusAt > 0 && i == int(r.minusAt * 60)) {
                Press("Target", TypeRemoteButton::Minus);
            }
            const engine::Vector3 s = swallowed->transform()->localScale();
            smallest = std::min({smallest, s.x, s.y, s.z});
            Frames(1);
        }
        EXPECT_FALSE(swallowed);
        EXPECT_GE(smallest, Enemy::kMinScale);
        EXPECT_LT(smallest, 0.1f);
    }
}

TEST_F(TornadoTest, FifteenFadingWhooshesThenTheHowl) {
    ASSERT_TRUE(Press("Target"));
    Seconds(1.45f);
    EXPECT_EQ(SoundCount("HowlingWind"), 0);
    Seconds(0.1f);
    EXPECT_EQ(SoundCount("HowlingWind"), 1);
    std::vector<float> volumes;
    for (const engine::TraceEvent& s : engine::Trace::Find("sound"))
        if (s.fields["name"] == "Woosh") {
            volumes.push_back(s.fields["volume"].get<float>());
            EXPECT_FLOAT_EQ(s.fields["pitch"].get<float>(), 1);
        }
    ASSERT_EQ(volumes.size(), 15u);
    for (size_t i = 0; i < volumes.size(); ++i)
        EXPECT_NEAR(volumes[i], 1 - 0.05f * float(i), 1e-4f) << i;
}

TEST_F(TornadoTest, TheWanderingPullLiftsRobotsOfAStepOnlyAndKeepsThemUnderPhysics) {
    ASSERT_TRUE(Press("Target"));
    TornadoPower* tornado = Tornado();
    tornado->agent()->SetEnabled(false);  // stands where it was made, and pulls all the same
    const engine::Vector3 at = tornado->transform()->position();
    Enemy* ally = Robot("Ally");
    Enemy* stray = Robot("Stray");
    const engine::Vector3 strayAt = stray->transform()->position();
    Seconds(1.95f);
    EXPECT_TRUE(ally->rb()->isKinematic());  // nothing pulled while the target is swallowed
    Seconds(0.6f);
    EXPECT_FALSE(ally->rb()->isKinematic());
    EXPECT_GT(ally->transform()->position().y, 0.3f);
    EXPECT_TRUE(stray->rb()->isKinematic());
    EXPECT_EQ(stray->transform()->position(), strayAt);

    Seconds(4.0f);  // 6.5 s: still caught, hanging about the eye 3 units above the tornado
    EXPECT_EQ(tornado->transform()->position(), at);
    EXPECT_FALSE(ally->rb()->isKinematic());
    EXPECT_FALSE(ally->agent()->enabled());
    EXPECT_LT((ally->transform()->position() - (at + engine::Vector3{0, 3, 0})).magnitude(), 2.5f);
}

// The reach of the wandering pull is the template's 4 units: a robot whose middle stands 3 from the
// tornado is caught, one 6 away is not.
TEST_F(TornadoTest, ThePullCatchesRobotsWithinItsReachOnly) {
    ASSERT_TRUE(Press("Target"));
    TornadoPower* tornado = Tornado();
    tornado->agent()->SetEnabled(false);
    ASSERT_FLOAT_EQ(tornado->_tornadoRadius, 4);
    const engine::Vector3 at = tornado->transform()->position();
    struct Row {
        const char* robot;
        engine::Vector3 offset;
        bool caught;
    };
    const Row rows[] = {{"Ally", {3, 0, 0}, true}, {"Foe", {0, 0, 6}, false}};
    Seconds(1.9f);
    for (const Row& r : rows) {
        Robot(r.robot)->agent()->SetEnabled(false);
        Robot(r.robot)->transform()->SetPosition(at + r.offset);
    }
    Seconds(0.4f);  // the pull started at 2 s
    for (const Row& r : rows)
        EXPECT_EQ(!Robot(r.robot)->rb()->isKinematic(), r.caught) << r.robot;
}

// The pull adds 1000 x the frame's duration towards the point 3 above the tornado at each pass, so
// over its first 2 s a caught robot gathers 1000 x 2 x the physics step of momentum, straight at that
// point, whatever the frame rate (within a frame or two at either end). The robot floats with its
// origin level with the point, heavy, so it stays on the line for the whole time.
class TornadoPullRateTest : public TornadoTest, public ::testing::WithParamInterface<int> {};

TEST_P(TornadoPullRateTest, ThePullIsTheSameAtAnyFrameRate) {
    const int fps = GetParam();
    ASSERT_TRUE(Press("Target"));
    TornadoPower* tornado = Tornado();
    tornado->agent()->SetEnabled(false);
    const float mass = 40;
    Frames(int(1.9f * float(fps)), 1.0 / fps);
    Enemy* ally = Robot("Ally");
    ally->agent()->SetEnabled(false);
    ally->rb()->SetUseGravity(false);
    ally->rb()->SetMass(mass);
    const engine::Vector3 eye = tornado->transform()->position() + engine::Vector3{0, 3, 0};
    ally->transform()->SetPosition(eye + engine::Vector3{2, 0, 0});  // the pull aims from its origin
    Frames(int(2.1f * float(fps)), 1.0 / fps);                       // 4 s since the launch
    const float step = engine::Time::fixedDeltaTime();
    const float slack = 3.0f / float(fps);
    const engine::Vector3 momentum = ally->rb()->velocity() * mass;
    EXPECT_GE(-momentum.x, 1000 * (2 - slack) * step);
    EXPECT_LE(-momentum.x, 1000 * (2 + slack) * step);
    EXPECT_LT(std::fabs(momentum.y), 0.03f * momentum.magnitude());  // level with the point 3 up
    EXPECT_LT(std::fabs(momentum.z), 0.03f * momentum.magnitude());
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TornadoPullRateTest, ::testing::Values(30, 120));

TEST_F(TornadoTest, AfterTheSwallowingItWandersToANewPointEveryTwoOrThreeSeconds) {
    ASSERT_TRUE(Press("Target"));
    TornadoPower* tornado = Tornado();
    const engine::Vector3 start = tornado->transform()->position();
    std::vector<float> draws;  // when the destination changed, seconds since the launch
    engine::Vector3 destination = tornado->agent()->destination();
    for (int i = 1; i <= 60 * 9 - 6; ++i) {
        const engine::Vector3 from = tornado->transform()->position();
        Frames(1);
        const engine::Vector3 now = tornado->agent()->destination();
        if ((now - destination).magnitude() > 1e-3f) {
            draws.push_back(float(i) / 60);
            // Within the square of half-width 4 around where the tornado stood.
            EXPECT_LE(std::fabs(now.x - from.x), 4.05f);
            EXPECT_LE(std::fabs(now.z - from.z), 4.05f);
        }
        destination = now;
    }
    ASSERT_GE(draws.size(), 3u);
    EXPECT_NEAR(draws[0], 2, 0.05f);
    for (size_t i = 1; i < draws.size(); ++i) {
        const float gap = draws[i] - draws[i - 1];
        EXPECT_TRUE(std::fabs(gap - 2) < 0.05f || std::fabs(gap - 3) < 0.05f) << gap;
    }
    EXPECT_GT((tornado->transform()->position() - start).magnitude(), 1.0f);  // it walked
}

// Whatever its side or state, at the robot's feet: under a fallen (switched-off) robot too, its agent
// then standing it on the ground. (Which robots the button acts on: number_buttons_test.cpp.)
TEST_F(TornadoTest, OnAnyRobotOfTheFightTheTornadoStandsAtItsFeet) {
    for (const char* robot : {"Sleeper", "Ally"}) {
        SCOPED_TRACE(robot);
        ASSERT_TRUE(Press(robot));
        ASSERT_NE(Tornado(), nullptr);
        const engine::Vector3 d = Tornado()->transform()->position() - Robot(robot)->transform()->position();
        EXPECT_LT(engine::Vector2(d.x, d.z).magnitude(), 0.01f);
        EXPECT_FALSE(Robot(robot)->rb()->isKinematic());
        engine::Destroy(Tornado()->gameObject());  // one at a time
        Seconds(0.1f);
    }
}

}  // namespace

namespace {

// A tornado still wandering as its level ends must not reach the next level's robots, built in the same
// frame at the same places: a power acts on the robots of its own map only.
TEST_F(TornadoTest, TheFunnelLeavesRobotsOfAnotherMapAlone) {
    Enemy* target = Robot("Target");
    const engine::Vector3 at = target->transform()->position();
    engine::GameObject* next = engine::GameObject::Create("NextLevel");
    auto* prefab = engine::Resources::Load<engine::GameObject>("Prefabs/Robot");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* stranger = engine::Instantiate(prefab, at + engine::Vector3{0.5f, 0, 0},
                                                       engine::Quaternion::identity(), next->transform());
    ASSERT_NE(stranger, nullptr);
    Enemy* other = stranger->GetComponent<Enemy>();
    other->hisStep = target->hisStep;  // as a robot of a step, which the funnel would gather
    Frames(2);
    const bool agentBefore = other->agent()->enabled();
    ASSERT_TRUE(Press("Target"));
    Seconds(5);  // the swallowing, then the wandering pull
    EXPECT_EQ(other->agent()->enabled(), agentBefore) << "the funnel took a robot of another map";
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 1);
}

}  // namespace
