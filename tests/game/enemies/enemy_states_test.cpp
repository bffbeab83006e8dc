#include <algorithm>

#include "core/resources_manager.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using testing_support::LevelDef;

namespace {

class EnemyStatesTest : public testing_support::RobotLevelFixture {
protected:
    // Step 0 holds A and B (B keeps the step open), step 1 holds C; D is a stray robot.
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"A", {-2, 0, 12}}, {"B", {2, 0, 13}}}}, {{{"C", {0, 0, 28}}}}};
        level.strays = {{"D", {8, 0, 20}, R"("isAlly": true)"}};
        BuildLevel(level);
        a = Robot("A");
        ASSERT_NE(a, nullptr);
    }
    std::vector<std::string> Listed(int step) const {
        std::vector<std::string> names;
        for (auto& e : map()->steps[size_t(step)]->enemies)
            names.push_back(e ? e->name() : "(dead)");
        return names;
    }
    Enemy* a = nullptr;
};

struct StateRow {
    const char* op;
    int face;
    float animSpeed;
    float agentSpeed;  // < 0: the template speed times -agentSpeed
    bool isEnemy, isAlly, walk;
    const char* sound;  // 0.3 s later, or null
};

TEST_F(EnemyStatesTest, EachStateSetsItsFaceColourSpeedsSidesWalkAndDelayedSound) {
    const StateRow rows[] = {
        {"StateAlly", 1, 1.25f, 2, false, true, true, "RobotHappy"},
        {"StateNeutral", 2, 1, 0.5f, false, false, true, "RobotStun"},
        {"StateStun", 3, 1, 0, false, false, false, "RobotStun"},
        {"StateDanger", 4, 2, -2, true, false, true, "RobotKiller"},
        {"StateDisco", 5, 2, 3, false, true, true, nullptr},
        {"StateEnemy", 0, 1, -1, true, false, true, nullptr},
    };
    ASSERT_FLOAT_EQ(a->baseSpeed(), 2);  // the template's agent speed
    for (const StateRow& r : rows) {
        SCOPED_TRACE(r.op);
        engine::Trace::Clear();
        ASSERT_TRUE(a->CallOperation(r.op));  // reachable by name, as the swap calls them
        EXPECT_EQ(a->lastState(), r.op);
        ASSERT_NE(a->actualFace(), nullptr);
        EXPECT_EQ(a->actualFace()->name(), "Face" + std::to_string(r.face));
        EXPECT_EQ(a->actualFace()->transform()->parent(), a->facePos.get());
        ASSERT_NE(a->screenMat(), nullptr);
        EXPECT_EQ(a->screenMat()->color(), catalogue->colors[size_t(r.face)]);
        EXPECT_FLOAT_EQ(a->animator()->speed, r.animSpeed);
        EXPECT_FLOAT_EQ(a->agent()->speed, r.agentSpeed < 0 ? -r.agentSpeed * a->baseSpeed() : r.agentSpeed);
        EXPECT_EQ(a->isEnemy, r.isEnemy);
        EXPECT_EQ(a->isAlly, r.isAlly);
        EXPECT_EQ(a->animator()->GetBool("Walk"), r.walk);
        EXPECT_FALSE(a->activated());  // nothing activates outside play
        Seconds(0.25f);
        EXPECT_TRUE(Sounds().empty());  // not yet, and no "TvGreyness" outside play
        Seconds(0.1f);
        EXPECT_EQ(Sounds(), r.sound ? std::vector<std::string>{r.sound} : std::vector<std::string>{});
    }
}

TEST_F(EnemyStatesTest, OnlyTheRobotsOwnScreenIsTinted) {
    Robot("B")->StateStun();
    EXPECT_NE(a->screenMat(), Robot("B")->screenMat());
    EXPECT_EQ(a->screenMat()->color(), catalogue->colors[0]);
    EXPECT_EQ(a->screenMat()->name(), a->screenMatBase->name() + " (Instance)");
}

using LevelBuildTest = testing_support::RobotLevelFixture;

TEST_F(LevelBuildTest, TheLevelBuildGivesSilentFacesButTheirDelayedSound) {
    LevelDef level;
    level.steps = {{{{"Calm", {0, 0, 12}}, {"Wild", {2, 0, 12}, R"("dangerBase": true)"}}}};
    BuildLevel(level);
    Enemy* wild = Robot("Wild");
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(Robot("Calm")->lastState(), "StateEnemy");
    EXPECT_EQ(wild->lastState(), "StateDanger");
    EXPECT_FLOAT_EQ(wild->agent()->speed, 4);
    EXPECT_EQ(wild->hisStep.get(), map()->steps[0].get());
    Seconds(0.35f);
    EXPECT_EQ(SoundCount("RobotKiller"), 1);
    EXPECT_EQ(SoundCount("TvGreyness"), 0);
}

TEST_F(EnemyStatesTest, DuringPlayAFaceCrackles_AHostileStateChasesAtOnceAndTheListFollowsTheSides) {
    Play();
    Frames(1);
    Enemy* c = Robot("C");  // step 1: the player has not arrived there
    engine::Trace::Clear();
    c->StateNeutral();
    EXPECT_EQ(SoundCount("TvGreyness"), 1);
    EXPECT_FALSE(c->activated());
    EXPECT_EQ(Listed(1), std::vector<std::string>{});  // left the list: no longer hostile
    c->StateEnemy();
    EXPECT_TRUE(c->activated());  // chases the player at once, whatever its step
    // The list was empty, so it is left alone: the robot comes back only in a list that holds someone.
    EXPECT_EQ(Listed(1), std::vector<std::string>{});

    a->StateAlly();
    EXPECT_EQ(Listed(0), std::vector<std::string>{"B"});
    a->StateEnemy();
    EXPECT_EQ(Listed(0), (std::vector<std::string>{"B", "A"}));
    a->StateDanger();  // already listed: not twice
    EXPECT_EQ(Listed(0), (std::vector<std::string>{"B", "A"}));
    a->StateStun();
    EXPECT_EQ(Listed(0), std::vector<std::string>{"B"});
    EXPECT_EQ(map()->actualStep, 0);  // B still holds the step
}

TEST_F(EnemyStatesTest, AStrayRobotStandsFrozenWithABlackScreenOutsideEveryStep) {
    Enemy* d = Robot("D");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isAlly);
    EXPECT_FALSE(d->isEnemy);
    EXPECT_FALSE(d->hisStep);
    EXPECT_EQ(d->lastState(), "");
    EXPECT_EQ(d->actualFace(), nullptr);
    EXPECT_FLOAT_EQ(d->animator()->speed, 0);
    EXPECT_EQ(d->screenMat()->color(), engine::Color::black());
    EXPECT_FALSE(d->agent()->enabled());
    for (auto& step : map()->steps)
        EXPECT_EQ(std::count(step->enemies.begin(), step->enemies.end(), engine::Ref<Enemy>(d)), 0);

    Play();
    Seconds(2.1f);
    engine::Vector3 before = d->transform()->position();
    Seconds(1);
    EXPECT_EQ(d->transform()->position(), before);  // takes no part in the fight
    a->StateOff();
    Robot("B")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);  // the stray does not hold step 0 open
}

TEST_F(EnemyStatesTest, StartAllyWakesAStrayAsAnAllyOfTheCurrentStep) {
    Play();
    Seconds(2.1f);
    Enemy* d = Robot("D");
    d->StartAlly();
    EXPECT_EQ(d->hisStep.get(), map()->steps[0].get());
    EXPECT_EQ(d->lastState(), "StateAlly");
    EXPECT_TRUE(d->isAlly);
    EXPECT_TRUE(d->activated());
    EXPECT_TRUE(d->agent()->enabled());
    EXPECT_FLOAT_EQ(d->animator()->speed, 1.25f);
    EXPECT_EQ(d->actualFace()->name(), "Face1");
    EXPECT_EQ(Listed(0), (std::vector<std::string>{"A", "B"}));  // an ally is no foe of the step
}

TEST_F(EnemyStatesTest, DiscoTvShowsTheDiscoFaceAndTheHairWithoutChangingSides) {
    ASSERT_TRUE(a->afroHairCut);
    EXPECT_FALSE(a->afroHairCut->activeSelf());
    a->DiscoTv();
    EXPECT_EQ(a->actualFace()->name(), "Face5");
    EXPECT_TRUE(a->afroHairCut->activeSelf());
    EXPECT_TRUE(a->isEnemy);
    EXPECT_EQ(a->lastState(), "StateEnemy");
}

}  // namespace
