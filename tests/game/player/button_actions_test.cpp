/*
 * Presses remote buttons at robots in different states and checks whether the press completed,
 * what it cost and how the robot ended up. The fixture starts one level and forces three robots
 * into their states, and the tests then press through PressOn, either directly or row by row
 * through Check. The robots live for the whole test, so each press meets whatever the earlier ones
 * left behind. Charges, states and speeds are read right after a press, while a change of size
 * needs game time to pass first.
 */
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"
#include "player/button_action.h"
#include "support/robot_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// One robot of each kind the buttons tell apart: hostile, ally, neutral, switched off and noisy robots of
// the fight, and a stray robot outside it.
class ButtonActionsTest : public testing_support::RobotLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Hostile", {-6, 0, 13}},
                         {"Ally", {-3, 0, 13}},
                         {"Neutral", {0, 0, 13}},
                         {"Off", {3, 0, 13}},
                         {"Noisy", {6, 0, 13}, R"("isSono": true)"}}}};
        level.strays = {{"Stray", {9, 0, 8}, R"("isAlly": true)"}};
        BuildLevel(level);
        Play();
        Seconds(0.1f);
        // States are forced only after the level has run for 0.1 s, so that these are the last
        // ones entered when a test begins. Hostile and Noisy get no call here, and the tests
        // expect StateEnemy of them.
        Robot("Ally")->StateAlly();
        Robot("Neutral")->StateNeutral();
        Robot("Off")->StateOff();
    }

    struct Press {
        bool completed;
        int chargesSpent;
    };
    // Aims at the robot and presses the button, as the remote does.
    Press PressOn(const std::string& robot, TypeRemoteButton button) {
        int charges = player->powerLimit();
        player->SetTarget(Robot(robot));
        player->UseButton(button);
        // The callback is shared by all presses, so it has to be read before another button is
        // used; an empty one counts as completed.
        return {!ButtonAction::onComplete, charges - player->powerLimit()};
    }

    struct Row {
        const char* robot;
        bool completes;
        const char* stateAfter;
    };
    // Rows run in order on the same level. A refused press must cost nothing, whatever `charge`
    // says.
    void Check(TypeRemoteButton button, std::initializer_list<Row> rows, int charge) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(Quovar::ToString(button)) + " on " + r.robot);
            Press p = PressOn(r.robot, button);
            EXPECT_EQ(p.completed, r.completes);
            EXPECT_EQ(p.chargesSpent, r.completes ? charge : 0);
            EXPECT_EQ(Robot(r.robot)->lastState(), r.stateAfter);
        }
    }
};

TEST_F(ButtonActionsTest, PowerSwitchesOffAFoeOrRecruitsAStrayAndOnlyThenSpendsACharge) {
    // The refused rows come first, while charges remain, so it is the robot's state that refuses
    // them. The two that complete cost one each, which takes the limit from 3 to the 1 checked
    // below.
    Check(TypeRemoteButton::Power,
          {{"Ally", false, "StateAlly"},
           {"Neutral", false, "StateNeutral"},
           {"Off", false, "StateOff"},
           {"Noisy", false, "StateEnemy"},
           {"Hostile", true, "StateOff"},
           {"Stray", true, "StateAlly"}},
          1);
    // Recruiting also has to move the stray into the current step.
    EXPECT_EQ(Robot("Stray")->hisStep.get(), map()->steps[0].get());
    EXPECT_EQ(player->powerLimit(), 1);
}

TEST_F(ButtonActionsTest, PowerWithNoChargeLeftDoesNothing) {
    player->ChangePowerLimit(true, 0);
    // The same press completes while charges remain, so only the empty limit can refuse it here.
    Press p = PressOn("Hostile", TypeRemoteButton::Power);
    EXPECT_FALSE(p.completed);
    EXPECT_TRUE(Robot("Hostile")->isEnemy);
    EXPECT_EQ(player->powerLimit(), 0);
}

TEST_F(ButtonActionsTest, SoundSwitchesOffOnlyANoisyRobotOfTheFight) {
    Check(TypeRemoteButton::Sound,
          {{"Hostile", false, "StateEnemy"}, {"Stray", false, ""}, {"Noisy", true, "StateOff"}}, 0);
}

TEST_F(ButtonActionsTest, SwapActsOnRobotsOfTheFightButNotOnNoisyOrStrayOnes) {
    Check(TypeRemoteButton::Swap, {{"Noisy", false, "StateEnemy"}, {"Stray", false, ""}}, 0);
    for (const char* name : {"Noisy", "Stray"})
        EXPECT_FALSE(Robot(name)->animator()->IsTriggerSet("Swap")) << name;
    // A robot that can no longer swap stays as it is, but the press still plays its animation.
    EXPECT_TRUE(PressOn("Off", TypeRemoteButton::Swap).completed);
    // Completion alone would not show that the robot stayed put; the absence of a tween does.
    EXPECT_FALSE(engine::Tweens::IsTweening(Robot("Off")->transform()));
    EXPECT_TRUE(PressOn("Hostile", TypeRemoteButton::Swap).completed);
    EXPECT_TRUE(Robot("Hostile")->animator()->IsTriggerSet("Swap"));
    EXPECT_FLOAT_EQ(Robot("Hostile")->agent()->speed, 0);
}

TEST_F(ButtonActionsTest, PlusAndMinusResizeAndRetimeAnyRobotOfTheFight) {
    struct Row {
        TypeRemoteButton button;
        float scale, speed, anim;  // changes
    } rows[] = {{TypeRemoteButton::Plus, 0.25f, -0.25f, -0.25f}, {TypeRemoteButton::Minus, -0.25f, 1, 0.25f}};
    // Every robot gets Plus before any gets Minus, so Minus starts from the enlarged size: a scale
    // s goes to s + 0.25 and back to s.
    for (const Row& r : rows)
        for (const char* name : {"Hostile", "Ally", "Off", "Noisy"}) {
            SCOPED_TRACE(std::string(Quovar::ToString(r.button)) + " on " + name);
            Enemy* e = Robot(name);
            float scale = e->transform()->localScale().x;
            float speed = e->agent()->speed, anim = e->animator()->speed;
            ASSERT_TRUE(PressOn(name, r.button).completed);
            // Both speeds have a floor: an agent speed of 0.4 under Plus gives 0.25, not 0.15.
            EXPECT_FLOAT_EQ(e->agent()->speed, std::max(speed + r.speed, 0.25f));
            EXPECT_FLOAT_EQ(e->animator()->speed, std::max(anim + r.anim, 0.15f));
            Seconds(0.3f);
            EXPECT_NEAR(e->transform()->localScale().x, scale + r.scale, 1e-4f);
            EXPECT_NEAR(e->transform()->localScale().z, scale + r.scale, 1e-4f);
        }
    EXPECT_FALSE(PressOn("Stray", TypeRemoteButton::Plus).completed);
    EXPECT_FALSE(PressOn("Stray", TypeRemoteButton::Minus).completed);
}

TEST_F(ButtonActionsTest, EachPlusStartsFromTheScaleOfTheMomentAndMinusStopsAtTheFloor) {
    Enemy* e = Robot("Neutral");
    PressOn("Neutral", TypeRemoteButton::Plus);
    Frames(6);  // towards 1.25 with an elastic overshoot: somewhere mid-way, and past the "Grow" throttle
    float mid = e->transform()->localScale().x;
    // If the tween were at either end, the check below could not tell the two starting points
    // apart. From a mid of 1.1 the second press must reach 1.35, whereas counting from the first
    // press's goal would give 1.5.
    EXPECT_NE(mid, 1.0f);
    EXPECT_NE(mid, 1.25f);
    PressOn("Neutral", TypeRemoteButton::Plus);
    EXPECT_EQ(SoundCount("Grow"), 2);
    Seconds(0.3f);
    EXPECT_NEAR(e->transform()->localScale().x, mid + 0.25f, 1e-4f);
    // Down past zero: each press still shrinks it until the floor, and the elastic ease's overshoot
    // never takes it below (a negative scale turns the robot inside out).
    float smallest = 1e9f;
    // Eight presses ask for 2 units in total, more than the robot's size.
    for (int i = 0; i < 8; ++i) {
        PressOn("Neutral", TypeRemoteButton::Minus);
        // 18 frames are the 0.3 s a resize takes. Each one is sampled because an overshoot would
        // be gone by the end.
        for (int f = 0; f < 18; ++f) {
            Frames(1);
            const engine::Vector3 s = e->transform()->localScale();
            smallest = std::min({smallest, s.x, s.y, s.z});
        }
    }
    EXPECT_GE(smallest, Enemy::kMinScale);
    EXPECT_FLOAT_EQ(e->transform()->localScale().x, Enemy::kMinScale);
    PressOn("Neutral", TypeRemoteButton::Plus);  // and grows back from there
    Seconds(0.3f);
    EXPECT_NEAR(e->transform()->localScale().x, Enemy::kMinScale + 0.25f, 1e-4f);
}

}  // namespace
