#include "enemies/boss.h"
#include "support/robot_level.h"

using States = Quovar::Game::States;
using testing_support::LevelDef;

namespace {

class BossTest : public testing_support::RobotLevelFixture {
protected:
    void BuildBossLevel(float hp, const std::string& extraFields = "") {
        LevelDef level;
        level.steps = {{{{"A", {-2, 0, 12}}, {"B", {2, 0, 12}}}}};
        level.mapFields = R"("powerLimit": 3, "boss": {"ref": "Boss"})";
        level.extraChildren = R"({"name": "Boss", "transform": {"position": [0, 0, 18]},
            "components": [{"type": "Boss", "hp": )" +
                              std::to_string(hp) + extraFields +
                              R"(}, {"type": "Animator", "controller": "Controllers/Boss"}]})";
        BuildLevel(level);
    }
};

struct HitPoints {
    float hp;
    int blows;
};

class BossHitPointsTest : public BossTest, public ::testing::WithParamInterface<HitPoints> {};

TEST_P(BossHitPointsTest, TheBossFallsAtTheBlowThatTakesItsLastHitPoint) {
    BuildBossLevel(GetParam().hp);
    Quovar::Boss* boss = map()->boss.get();
    EXPECT_FLOAT_EQ(boss->hpMax(), GetParam().hp);
    for (int i = 1; i < GetParam().blows; ++i) {
        boss->TakeDamage();
        Frames(2);  // past the punch sound's throttle
    }
    EXPECT_GT(boss->hp, 0);
    engine::Trace::Clear();
    boss->TakeDamage();
    EXPECT_FLOAT_EQ(boss->hp, 0);
    EXPECT_EQ(SoundCount("DeathRobot3"), 1);
    Frames(1);
    EXPECT_FALSE(map()->boss);
}

INSTANTIATE_TEST_SUITE_P(WholeAndFractional, BossHitPointsTest,
                         ::testing::Values(HitPoints{10, 10}, HitPoints{2.5f, 3}));

TEST_F(BossTest, ItsDeathSwitchesOffTheStepsRobotsAndWinsThreeSecondsLater) {
    BuildBossLevel(1);
    Play();
    Seconds(2.1f);
    map()->boss->TakeDamage();
    for (const char* name : {"A", "B"})
        EXPECT_EQ(Robot(name)->lastState(), "StateOff") << name;
    Seconds(2.9f);
    EXPECT_EQ(game->state(), States::Playing);
    Seconds(0.2f);
    EXPECT_EQ(game->state(), States::Win);
}

// The boss is removed at the end of the frame of its death: two allied blows landing in that frame
// (two allies striking together) must not run the death twice.
TEST_F(BossTest, TwoBlowsInTheFrameOfItsDeathKillItOnce) {
    // Any template shows where the puff goes.
    BuildBossLevel(1, R"(, "fxPuff": {"asset": "Prefabs/Faces/Face2"})");
    Play();
    Seconds(2.1f);
    Quovar::Boss* boss = map()->boss.get();
    engine::Trace::Clear();
    boss->TakeDamage();
    boss->TakeDamage();
    EXPECT_FLOAT_EQ(boss->hp, 0);
    EXPECT_EQ(MapChildren("Face2").size(), 1u);  // one puff
    Frames(1);
    EXPECT_FALSE(map()->boss);
    Seconds(3.1f);
    EXPECT_EQ(game->state(), States::Win);
    EXPECT_EQ(MapChildren("Face2").size(), 1u);
}

// After the boss has destroyed itself the level is still a boss level: a later check of the step (a
// switched-off robot falling out of the arena) must not end it and win a second after.
TEST_F(BossTest, ACheckAfterTheBossIsGoneLeavesTheWinThreeSecondsAfterTheDeath) {
    BuildBossLevel(1);
    Play();
    Seconds(2.1f);
    map()->boss->TakeDamage();
    Seconds(0.5f);
    ASSERT_FALSE(map()->boss);
    Robot("A")->DestroyEnemy();  // its step is checked once it is gone
    Seconds(0.1f);
    ASSERT_TRUE(map()->IsBossLevel());
    Seconds(2.25f);  // 2.85 s after the death
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_EQ(map()->actualStep, 0);
    Seconds(0.25f);
    EXPECT_EQ(game->state(), States::Win);
}

// The boss's Win is due 3 s after its death; the player loses first, retries and plays the next level
// within those 3 s: the old win must not land there.
TEST_F(BossTest, AWinDueFromTheLastLevelDoesNotLandInTheNextOne) {
    BuildBossLevel(1);
    Play();
    Seconds(2.1f);
    map()->boss->TakeDamage();
    Seconds(0.5f);
    game->SetState(States::Lose);
    game->SetState(States::Home);  // retry
    Frames(2);
    Play();
    ASSERT_EQ(game->state(), States::Playing);
    ASSERT_TRUE(map()->boss);
    Seconds(4);
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_EQ(data->GetLevel(), 1);
}

}  // namespace
