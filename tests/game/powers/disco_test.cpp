#include "engine/content/resources.h"
#include "player/button_action.h"
#include "powers/disco_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::DiscoPower;
using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped disco party among robots that stand still (the character's jump into the step is long,
// so nobody wakes and walks during the test).
class DiscoTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Target", {0, 0, 12}}, {"Other", {4, 0, 14}}}}};
        // In no step and flagged as an ally: the robot on which a press must do nothing.
        level.strays = {{"Stray", {-3, 0, 14}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Nine, &Quovar::Player::prefDiscoPower,
                        "Prefabs/Powers/Disco");
    }
    DiscoPower* Disco() const { return UnderMap<DiscoPower>(); }
};

TEST_F(DiscoTest, TheRobotHopsEightTimesOnTheSpotAndOnlyThenTurnsDisco) {
    Enemy* target = Robot("Target");
    engine::Transform* model = target->transform()->GetChild(0);
    model->SetLocalPosition({0, 0.3f, 0});  // a model standing above the robot's origin drops and returns
    const engine::Vector3 start = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    DiscoPower* disco = Disco();
    ASSERT_NE(disco, nullptr);
    EXPECT_EQ(disco->transform()->position(), (start + engine::Vector3{0, 0.1f, 0}));
    ASSERT_EQ(SoundCount("DiscoSound", 1, 3), 1);
    // The count asserted just above makes sure there is a sound entry to read.
    const float pitch = engine::Trace::Last("sound")->fields["pitch"].get<float>();
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.1f);
    EXPECT_FALSE(disco->_discoDance->activeSelf());

    Seconds(0.12f);
    EXPECT_FLOAT_EQ(model->localPosition().y, 0);
    EXPECT_FALSE(disco->_discoDance->activeSelf());
    Frames(2);  // 0.15 s: the dance starts
    EXPECT_TRUE(disco->_discoDance->activeSelf());
    EXPECT_TRUE(target->afroHairCut->activeSelf());

    // Eight even hops of height 1 over 4 s; the robot keeps its state all along and ends where it began.
    int hops = 0;
    bool up = false;
    float highest = 0;
    int frames = 0;
    // The cap of 300 frames is 5 s at 60 frames a second, so a dance that never ends fails the
    // checks below instead of hanging the test.
    while (target->lastState() != "StateDisco" && frames < 300) {
        Frames(1);
        ++frames;
        const engine::Vector3 p = target->transform()->position();
        EXPECT_FLOAT_EQ(p.x, start.x);
        EXPECT_FLOAT_EQ(p.z, start.z);
        highest = std::max(highest, p.y - start.y);
        // Two thresholds keep jitter from counting a hop twice: the robot must rise above 0.5,
        // then sink below 0.05. This runs before the loop tests the state again, so the last
        // landing counts even in the frame that turns the robot disco.
        if (p.y - start.y > 0.5f) up = true;
        if (up && p.y - start.y < 0.05f) {
            ++hops;
            up = false;
        }
        if (target->lastState() != "StateDisco") {
            EXPECT_EQ(target->lastState(), "StateEnemy");
        }
    }
    EXPECT_EQ(target->lastState(), "StateDisco");
    EXPECT_NEAR(float(frames) / 60, 4, 0.05f);
    EXPECT_EQ(hops, 8);
    EXPECT_NEAR(highest, 1, 0.05f);
    EXPECT_EQ(target->transform()->position(), start);
    Frames(1);
    EXPECT_EQ(Disco(), nullptr);
    Seconds(0.85f);
    EXPECT_FLOAT_EQ(model->localPosition().y, 0.3f);
}

TEST_F(DiscoTest, ARobotGoneBeforeOrDuringTheDanceTakesThePartyWithIt) {
    struct Row {
        const char* robot;
        float goneAfter;  // seconds after the press
    };
    // Zero removes the robot before the dance has started, 1.5 s in the middle of it. Each row
    // needs its own robot because the first is destroyed.
    for (Row r : {Row{"Target", 0}, Row{"Other", 1.5f}}) {
        SCOPED_TRACE(r.robot);
        ASSERT_TRUE(Press(r.robot));
        Seconds(r.goneAfter);
        engine::Destroy(Robot(r.robot)->gameObject());
        Frames(2);
        if (r.goneAfter < 0.15f) {
            EXPECT_NE(Disco(), nullptr);  // it waits for the 0.15 s mark
            Seconds(0.15f);
        }
        EXPECT_EQ(Disco(), nullptr);
        EXPECT_EQ(SoundCount("DiscoSound", 1, 3), 1);
    }
}

// A dancing robot that another power starts to swallow (a portal opened under it) is the other power's:
// the party ends there, its hops stopped, and the robot never turns disco.
TEST_F(DiscoTest, ARobotAnotherPowerStartsToSwallowMidDanceEndsTheParty) {
    player->prefPortalPower = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/Portal");
    const engine::Ref<Enemy> target(Robot("Target"));
    ASSERT_TRUE(Press("Target"));
    Seconds(1);
    ASSERT_NE(Disco(), nullptr);
    ASSERT_TRUE(Press("Target", TypeRemoteButton::Eight));
    Seconds(0.15f);  // the portal swallows 0.1 s after it opens
    EXPECT_EQ(Disco(), nullptr);
    ASSERT_TRUE(target);
    EXPECT_NE(target->lastState(), "StateDisco");
    Seconds(1);
    EXPECT_FALSE(target);  // sunk through the floor
}

// Whatever its side or state: a switched-off robot or an ally dances too, and ends in the disco state.
// (Which robots the button acts on: number_buttons_test.cpp.)
TEST_F(DiscoTest, ASwitchedOffRobotOrAnAllyEndsThePartyInTheDiscoState) {
    Robot("Other")->StateOff();
    Robot("Target")->StateAlly();
    for (const char* robot : {"Other", "Target"}) {
        SCOPED_TRACE(robot);
        ASSERT_TRUE(Press(robot));
        Seconds(4.5f);  // the party is over
        EXPECT_EQ(Disco(), nullptr);
        EXPECT_EQ(Robot(robot)->lastState(), "StateDisco");
    }
}

}  // namespace
