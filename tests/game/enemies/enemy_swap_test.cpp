#include "core/resources_manager.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using testing_support::LevelDef;

namespace {

class EnemySwapTest : public testing_support::RobotLevelFixture {
protected:
    // Step 0 holds A and B far from the character; step 1 holds C.
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"A", {-2, 0, 14}}, {"B", {2, 0, 14}}}}, {{{"C", {0, 0, 30}}}}};
        BuildLevel(level);
        a = Robot("A");
        ASSERT_NE(a, nullptr);
    }
    bool IsHostile(const std::string& state) { return state == "StateEnemy" || state == "StateDanger"; }
    Enemy* a = nullptr;
};

TEST_F(EnemySwapTest, ASwapPulsesStopsTheRobotAndAppliesADrawnState0_5sLater) {
    engine::Vector3 scale = a->transform()->localScale();
    a->RandomChange();
    EXPECT_EQ(a->actualFace(), nullptr);  // the face goes at once; the screen keeps its colour
    EXPECT_EQ(a->screenMat()->color(), catalogue->colors[0]);
    EXPECT_FLOAT_EQ(a->agent()->speed, 0);
    EXPECT_TRUE(a->animator()->IsTriggerSet("Swap"));
    EXPECT_TRUE(a->isEnemy);  // the sides wait for the new state
    Seconds(0.15f);
    EXPECT_NEAR(a->transform()->localScale().x, 0.9f, 0.02f);
    Seconds(0.2f);
    EXPECT_EQ(a->transform()->localScale(), scale);
    EXPECT_EQ(a->actualFace(), nullptr);
    Seconds(0.17f);
    ASSERT_NE(a->actualFace(), nullptr);
    const std::string drawn = a->lastState();
    EXPECT_TRUE(drawn == "StateEnemy" || drawn == "StateAlly" || drawn == "StateNeutral" ||
                drawn == "StateStun" || drawn == "StateDanger")
        << drawn;
}

TEST_F(EnemySwapTest, ASecondSwapWithinHalfASecondReplacesTheFirstOnesPendingState) {
    a->RandomChange();
    Seconds(0.2f);
    a->RandomChange();
    Seconds(0.45f);  // 0.65 s after the first: its state would have come by now
    EXPECT_EQ(a->actualFace(), nullptr);
    Seconds(0.1f);
    EXPECT_NE(a->actualFace(), nullptr);
}

TEST_F(EnemySwapTest, ASwapOnARobotThatCannotSwapDoesNothingAtAll) {
    Enemy* b = Robot("B");
    b->StateOff();
    a->canSwap = false;  // as the end of its step leaves it
    for (Enemy* e : {a, b}) {
        SCOPED_TRACE(e->name());
        engine::GameObject* face = e->actualFace();
        std::string state = e->lastState();
        float speed = e->agent()->speed;
        engine::Trace::Clear();
        e->RandomChange();
        EXPECT_FALSE(engine::Tweens::IsTweening(e->transform()));
        EXPECT_FALSE(e->animator()->IsTriggerSet("Swap"));
        EXPECT_FALSE(e->IsInvoking());
        EXPECT_EQ(e->actualFace(), face);
        EXPECT_FLOAT_EQ(e->agent()->speed, speed);
        Seconds(0.6f);
        EXPECT_EQ(e->lastState(), state);
        EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(EnemySwapTest, SwappingTheLastFoeOfTheStepAwayEndsItWhenTheStateArrives) {
    Play();
    Seconds(2.1f);
    Robot("B")->StateNeutral();  // left the list at an earlier change: keeps its canSwap
    ASSERT_EQ(map()->steps[0]->enemies.size(), 1u);
    // The draw is random: swap until it turns A away from the player's side (3 draws in 5 do).
    std::string drawn;
    for (int tries = 0; tries < 20 && map()->actualStep == 0; ++tries) {
        a->RandomChange();
        Seconds(0.45f);
        EXPECT_EQ(map()->actualStep, 0);  // during the 0.5 s the robot is still hostile
        Seconds(0.1f);
        drawn = a->lastState();
        ASSERT_EQ(game->state(), Quovar::Game::States::Playing);
    }
    ASSERT_EQ(map()->actualStep, 1) << "twenty swaps drew only hostile states";
    EXPECT_FALSE(IsHostile(drawn)) << drawn;
    EXPECT_FALSE(a->canSwap);  // still listed when the step ended
    EXPECT_TRUE(Robot("B")->canSwap);
}

TEST_F(EnemySwapTest, MoreFacesThanStatesLogTheDeveloperMessageAndLeaveTheRobotStopped) {
    catalogue->faces.push_back(catalogue->faces[0]);  // seven faces: index 5 has no state
    engine::LogCapture log;
    bool logged = false;
    for (int tries = 0; tries < 100 && !logged; ++tries) {
        a->RandomChange();
        logged = log.Contains("!!! YOU NEED TO SET AN OTHER FACE HERE !!!");
        if (!logged) Seconds(0.55f);
    }
    ASSERT_TRUE(logged);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "!!! YOU NEED TO SET AN OTHER FACE HERE !!!"), 1);
    EXPECT_FALSE(a->IsInvoking());
    Seconds(1);
    EXPECT_EQ(a->actualFace(), nullptr);
    EXPECT_FLOAT_EQ(a->agent()->speed, 0);
}

TEST_F(EnemySwapTest, SwitchingOffCollapsesTheRobotForGoodAndKeepsItListed) {
    Play();
    Seconds(2.1f);
    engine::Trace::Clear();
    float y = a->transform()->position().y;
    a->StateOff();
    EXPECT_EQ(a->lastState(), "StateOff");
    EXPECT_FALSE(a->canSwap);
    EXPECT_FALSE(a->isEnemy);
    EXPECT_FALSE(a->isAlly);
    EXPECT_EQ(a->actualFace(), nullptr);
    EXPECT_EQ(a->screenMat()->color(), engine::Color::black());
    EXPECT_TRUE(a->animator()->IsTriggerSet("Off"));
    EXPECT_TRUE(a->animator()->enabled());  // the "Off" clip plays while it falls
    EXPECT_FALSE(a->agent()->enabled());
    EXPECT_FALSE(a->rb()->isKinematic());
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SwitchOffTv1"});
    EXPECT_EQ(map()->steps[0]->enemies.size(), 2u);
    EXPECT_EQ(map()->actualStep, 0);  // B still holds the step
    Seconds(0.2f);
    EXPECT_GT(a->transform()->position().y, y + 0.05f);  // the push lifts it
    Seconds(5);
    EXPECT_FALSE(a->rb()->isKinematic());  // never handed back to its agent
    EXPECT_FALSE(a->agent()->enabled());
}

// The push of a switch-off: 100 up and 10 to 50 backward (against the robot's own facing) for one
// physics step, so a robot of mass 1 leaves with 2 units a second up and 0.2 to 1 backward. Lifted
// clear of the floor and turned three ways, so nothing but the push and gravity moves it.
TEST_F(EnemySwapTest, SwitchingOffPushesTheRobotUpAndBackward) {
    for (float yaw : {0.0f, 90.0f, 215.0f}) {
        SCOPED_TRACE(yaw);
        Enemy* e = yaw == 0 ? a : yaw == 90 ? Robot("B") : Robot("C");
        e->agent()->SetEnabled(false);
        e->transform()->SetPosition(e->transform()->position() + engine::Vector3{0, 3, 0});
        e->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        Frames(1);
        const engine::Vector3 back = -e->transform()->forward();
        e->StateOff();
        Frames(2);  // one or two physics steps: the push, and gravity's share
        ASSERT_FLOAT_EQ(e->rb()->mass(), 1);
        const engine::Vector3 v = e->rb()->velocity();
        EXPECT_GT(v.y, 2 - 2 * 9.81f * 0.02f - 0.01f);
        EXPECT_LT(v.y, 2.01f);
        const float backward = engine::Vector3::Dot(v, back);
        EXPECT_GE(backward, 0.2f - 0.01f);
        EXPECT_LE(backward, 1.0f + 0.01f);
        EXPECT_NEAR(engine::Vector3::Dot(v, e->transform()->right()), 0, 0.01f);
    }
}

TEST_F(EnemySwapTest, SwitchingOffTheLastFoeEndsTheStep) {
    Play();
    Seconds(2.1f);
    a->StateOff();
    Robot("B")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);
}

TEST_F(EnemySwapTest, SwitchingOffWithinHalfASecondOfASwapIsFinal) {
    Play();
    Seconds(2.1f);
    a->RandomChange();
    Seconds(0.2f);
    a->StateOff();  // the Power button, before the swap's state is due
    Seconds(0.5f);  // the swap's state would have landed by now
    EXPECT_EQ(a->lastState(), "StateOff");
    EXPECT_EQ(a->actualFace(), nullptr);
    EXPECT_FALSE(a->isEnemy);
    EXPECT_FALSE(a->isAlly);
    EXPECT_FALSE(a->IsInvoking());
    Robot("B")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);  // A holds nothing open
}

}  // namespace
