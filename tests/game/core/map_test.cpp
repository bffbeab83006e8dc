#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "player/character.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using States = Quovar::Game::States;
using testing_support::LevelDef;

namespace {

class MapTest : public testing_support::RobotLevelFixture {
protected:
    engine::Vector3 CharacterAt() const { return player->character->transform()->position(); }
    int AttackMen() const {
        int n = 0;
        for (const std::string& s : Sounds())
            n += s.rfind("AttackMan", 0) == 0;
        return n;
    }
};

TEST_F(MapTest, ThreeStepsChainFromPlayToAWin) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}, {{{"B", {-2, 0, 28}}, {"C", {2, 0, 28}}}}, {{{"D", {0, 0, 44}}}}};
    BuildLevel(level);
    EXPECT_EQ(map()->actualStep, -1);
    EXPECT_EQ(CharacterAt(), StepPosition(0));  // placed on the first step when the map was built
    EXPECT_EQ(player->powerLimit(), 3);
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_EQ(Robot(name)->lastState(), "StateEnemy") << name;

    engine::Trace::Clear();
    Play();
    EXPECT_EQ(map()->actualStep, 0);
    Seconds(1);
    EXPECT_GT(CharacterAt().y, StepPosition(0).y + 1);  // the jump into step 0 is an arc in place
    EXPECT_FALSE(Robot("A")->activated());
    Seconds(1.05f);
    EXPECT_EQ(CharacterAt(), StepPosition(0));
    EXPECT_TRUE(Robot("A")->activated());
    EXPECT_FALSE(Robot("B")->activated());  // the next step's robots wait for the player
    EXPECT_EQ(AttackMen(), 0);

    player->SetTarget(Robot("A"));
    Robot("A")->StateOff();  // the step's last foe
    EXPECT_EQ(map()->actualStep, 1);
    EXPECT_FALSE(Robot("A")->canSwap);
    Seconds(0.95f);
    EXPECT_EQ(AttackMen(), 0);
    EXPECT_EQ(player->target(), Robot("A"));
    Seconds(0.1f);  // 1 s after the end: the next step starts with a battle cry
    EXPECT_EQ(AttackMen(), 1);
    EXPECT_EQ(player->target(), nullptr);
    Seconds(2);
    EXPECT_EQ(CharacterAt(), StepPosition(1));
    EXPECT_TRUE(Robot("B")->activated());
    Robot("B")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);  // C still holds it
    Robot("C")->StateOff();
    Seconds(3.1f);
    EXPECT_EQ(CharacterAt(), StepPosition(2));
    EXPECT_EQ(AttackMen(), 2);
    Robot("D")->DestroyEnemy();
    Frames(1);
    EXPECT_EQ(map()->actualStep, 3);
    Seconds(0.95f);
    EXPECT_EQ(game->state(), States::Playing);
    Seconds(0.1f);
    EXPECT_EQ(game->state(), States::Win);
    EXPECT_EQ(AttackMen(), 2);  // the win has no battle cry
}

TEST_F(MapTest, AStepOfAlliesEndsAndItsRobotsCanNoLongerSwap) {
    LevelDef level;
    level.steps = {{{{"A", {-2, 0, 12}}, {"B", {2, 0, 12}}}}, {{{"C", {0, 0, 28}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Robot("A")->StateAlly();
    EXPECT_EQ(map()->actualStep, 0);
    Robot("B")->StateAlly();
    EXPECT_EQ(map()->actualStep, 1);
    EXPECT_FALSE(Robot("B")->canSwap);  // still listed at the end
    EXPECT_TRUE(Robot("A")->canSwap);   // had left the list before
    player->SetTarget(Robot("B"));
    player->UseButton(TypeRemoteButton::Swap);
    Seconds(0.6f);
    EXPECT_EQ(Robot("B")->lastState(), "StateAlly");
}

TEST_F(MapTest, AStepLeftWithoutFoesEndsWhenThePlayerLands) {
    LevelDef level;
    level.steps = {{}, {{{"B", {-2, 0, 28}}, {"C", {2, 0, 28}}}}, {{{"D", {0, 0, 44}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);  // landing on an empty step ends it
    EXPECT_EQ(map()->actualStep, 1);
    map()->steps[0]->CheckEndStep();  // no longer current: nothing more
    EXPECT_EQ(map()->actualStep, 1);
    // The last step's only foe is switched off from afar before the player gets there (its step is not
    // the current one, so it cannot end then): it ends on landing instead of standing still for ever.
    Robot("D")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);
    Seconds(3.1f);
    Robot("B")->StateOff();
    Robot("C")->StateOff();
    EXPECT_EQ(map()->actualStep, 2);
    Seconds(3.2f);  // 1 s, then the jump
    EXPECT_EQ(map()->actualStep, 3);
    Seconds(1.1f);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(MapTest, OnABossLevelSwitchingOffEveryRobotDoesNotEndTheStep) {
    LevelDef level;
    level.steps = {{{{"A", {-2, 0, 12}}, {"B", {2, 0, 12}}}}};
    level.mapFields = R"("powerLimit": 3, "boss": {"ref": "Boss"})";
    level.extraChildren =
        R"({"name": "Boss", "transform": {"position": [0, 0, 20]}, "components": [{"type": "Boss"}]})";
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Robot("A")->StateOff();
    Robot("B")->StateOff();
    Seconds(1.5f);
    EXPECT_EQ(map()->actualStep, 0);
    EXPECT_EQ(game->state(), States::Playing);
}

// The map left on the way home lives until the end of the frame; play starting in that frame is the
// new map's alone.
TEST_F(MapTest, PlayStartedInTheFrameOfARebuildIsTheNewMapsAlone) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}};
    BuildLevel(level);
    Play();
    Frames(2);
    Quovar::Map* old = map();
    game->SetState(States::Home);  // back home (no advert was due)
    ASSERT_NE(map(), old);
    Play();  // in the same frame; the old map would step past its only step and win
    EXPECT_EQ(old->actualStep, 0);
    EXPECT_EQ(map()->actualStep, 0);
    EXPECT_EQ(game->state(), States::Playing);
}

TEST_F(MapTest, LosingInTheSecondAfterTheLastStepKeepsTheLoss) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Robot("A")->StateOff();
    EXPECT_EQ(map()->actualStep, 1);
    Seconds(0.5f);
    game->SetState(States::Lose);
    Seconds(1);
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_EQ(data->GetLevel(), 1);
}

TEST_F(MapTest, AnAddSonoLevelHandsOverTheSoundButtonBeforePlay) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}};
    level.mapFields = R"("powerLimit": 3, "addSono": true)";
    BuildLevel(level);
    ASSERT_TRUE(data->GetButton().has_value());
    EXPECT_TRUE(Quovar::HasFlag(*data->GetButton(), TypeRemoteButton::Sound));
    EXPECT_EQ(game->state(), States::Home);
}

TEST_F(MapTest, TheDrumsLoopWhileANoisyFoeStandsInTheCurrentStep) {
    LevelDef level;
    level.steps = {{{{"Drummer", {-2, 0, 12}, R"("isSono": true)"}, {"A", {2, 0, 12}}}},
                   {{{"Later", {0, 0, 28}, R"("isSono": true)"}}}};
    BuildLevel(level);
    engine::Trace::Clear();
    Play();
    Seconds(1.9f);
    EXPECT_EQ(SoundCount("RythmDrums"), 0);
    Seconds(0.2f);
    ASSERT_EQ(SoundCount("RythmDrums"), 1);
    EXPECT_TRUE(engine::Trace::Last("sound")->fields["loop"].get<bool>());
    EXPECT_FLOAT_EQ(engine::Trace::Last("sound")->fields["volume"].get<float>(), 0.5f);

    player->SetTarget(Robot("Drummer"));
    player->UseButton(TypeRemoteButton::Power);  // the Power button ignores noisy robots
    EXPECT_TRUE(Robot("Drummer")->isEnemy);
    player->UseButton(TypeRemoteButton::Sound);
    EXPECT_EQ(Robot("Drummer")->lastState(), "StateOff");
    EXPECT_EQ(engine::Trace::Values("pause", "name"), std::vector<engine::Json>{"RythmDrums"});
    EXPECT_EQ(player->powerLimit(), 3);
}

// The drums belong to the step that plays them: a level left while they play (back home, on to the
// next level) takes them with it.
TEST_F(MapTest, TheDrumsStopWithTheLevelThatPlaysThem) {
    LevelDef level;
    level.steps = {{{{"Drummer", {-2, 0, 12}, R"("isSono": true)"}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    const auto& channels = services.sound->channels();
    ASSERT_TRUE(channels.count("RythmDrums"));
    engine::AudioSource* drums = channels.at("RythmDrums").audioSource.get();
    ASSERT_TRUE(drums->isPlaying());
    game->SetState(States::Home);  // the in-game back button
    Frames(2);
    EXPECT_FALSE(drums->isPlaying());
}

TEST_F(MapTest, AKillerRemovesTheSidesItIsSetFor) {
    LevelDef level;
    level.steps = {{{{"H1", {-6, 0, 12}}, {"H2", {-2, 0, 12}}, {"Al", {2, 0, 12}}, {"N", {6, 0, 12}}}}};
    level.extraChildren = R"(
        {"name": "SparesFoes", "transform": {"position": [30, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                        {"type": "Killer", "killEnemy": false}]},
        {"name": "KillsAll", "transform": {"position": [-30, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "Killer"}]})";
    BuildLevel(level);
    Play();
    Frames(1);
    Robot("Al")->StateAlly();
    Robot("N")->StateNeutral();
    struct Row {
        const char* robot;
        float x;
        bool survives;
    } rows[] = {{"H1", 30, true}, {"H2", -30, false}, {"Al", 30, false}, {"N", -30, true}};
    for (const Row& r : rows) {
        Enemy* e = Robot(r.robot);
        e->DisableAll(true);
        e->transform()->SetPosition({r.x, 0, 0});
    }
    Frames(3);
    for (const Row& r : rows)
        EXPECT_EQ(Robot(r.robot) != nullptr, r.survives) << r.robot;
    ASSERT_EQ(map()->steps[0]->enemies.size(), 1u);  // the ally and the neutral left; H2 removed itself
    EXPECT_EQ(map()->steps[0]->enemies[0]->name(), "H1");
}

}  // namespace
