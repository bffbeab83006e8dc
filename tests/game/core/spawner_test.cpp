/*
 * Checks a robot that produces other robots: when it charges, where and how a newcomer arrives,
 * and what stops the production. Each test builds a level, hangs a spawner on one or more of its
 * robots, starts play with the character out of reach, then steps the game at 60 frames a second.
 * Charge times come from the sound trace, because an attempt sounds its charge even when no robot
 * comes of it; arrivals are read from the robots under the map.
 */
#include <algorithm>
#include <cmath>

#include "core/spawner.h"
#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using Quovar::Spawner;
using testing_support::LevelDef;
using States = Quovar::Game::States;

namespace {

// Spawner robots in a level whose character is parked far behind the first step once play starts, so
// the newcomers walk but never reach it (and the level is not lost under the test).
class SpawnerTest : public testing_support::RobotLevelFixture {
protected:
    // Call it before PlayFarAway, whose first frame arms the spawner with the values set here. The
    // effect object starts switched off, so a test that finds it active knows that an arrival
    // switched it on.
    Spawner* AddSpawner(const std::string& robot, float first, float every,
                        const char* templ = "Prefabs/Robot") {
        Enemy* e = Robot(robot);
        auto* s = e->gameObject()->AddComponent<Spawner>();
        s->enemiesToSpawn = {engine::Resources::Load<Enemy>(templ)};
        s->firstSpawn = first;
        s->spawnDelay = every;
        engine::GameObject* fx = engine::GameObject::Create("Charge", e->transform());
        fx->SetActive(false);
        s->fxSpawn = fx;
        return s;
    }
    void PlayFarAway() {
        Frames(1);  // the spawners arm
        Play();
        engine::Transform* character = player->character->transform();
        // The character's tweens are killed before it is moved, or one still running could carry
        // it back from z = -200.
        engine::Tweens::Kill(character);
        character->SetPosition({0, 1.45f, -200});
        engine::Trace::Clear();
    }
    // Runs `seconds` and returns the times (since the call) of every "ElectrikCharge".
    std::vector<float> ChargesOver(float seconds, const std::function<void(float)>& each = {}) {
        std::vector<float> at;
        // Adding 0.5 rounds to the nearest frame: 12.1 s gives 726 frames, where plain truncation
        // could lose one to float error.
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 1; i <= frames; ++i) {
            int before = SoundCount("ElectrikCharge");
            Frames(1);
            float t = float(i) / 60;
            // Two charges in one frame add two entries with the same time, so the size of the
            // result counts charges, not frames.
            for (int n = SoundCount("ElectrikCharge") - before; n > 0; --n)
                at.push_back(t);
            if (each) each(t);
        }
        return at;
    }
};

TEST_F(SpawnerTest, ANewcomerDropsSmallFromAboveJumpsNearbyAndWalksAtFullSizeAfterOnePointFiveSeconds) {
    LevelDef level;
    level.steps = {{{{"S", {0, 0, 12}}}}};
    BuildLevel(level);
    Spawner* spawner = AddSpawner("S", 2, 5);
    PlayFarAway();
    Enemy* s = Robot("S");
    const engine::Vector3 from = s->transform()->position();
    Quovar::Step* step = map()->steps[0].get();

    Enemy* newcomer = nullptr;
    engine::Vector3 landing;
    std::vector<float> charges = ChargesOver(12.1f, [&](float t) {
        // AllUnderMap stays empty until the first arrival, so the level's own robot S is not in
        // it. Once newcomer is set the callback returns at once, and the checks run for the first
        // arrival alone.
        if (newcomer || AllUnderMap<Enemy>().empty()) return;
        newcomer = AllUnderMap<Enemy>()[0];
        // Read in the frame of the arrival: the spawner holds one landing point, and the spawns at
        // 7 and 12 s choose their own.
        landing = spawner->spawnPos();
        SCOPED_TRACE(t);
        EXPECT_EQ(newcomer->name(), "Robot#1");
        // Seen at the end of its first frame, after one step of its jump and growth.
        EXPECT_NEAR((newcomer->transform()->position() - (from + engine::Vector3{0, 4, 0})).magnitude(), 0,
                    0.4f);
        EXPECT_NEAR(newcomer->transform()->localScale().x, 0.1f, 0.03f);
        EXPECT_FALSE(newcomer->agent()->enabled());
        EXPECT_TRUE(newcomer->isEnemy);
        EXPECT_EQ(newcomer->hisStep.get(), step);
        EXPECT_EQ(step->enemies.back().get(), newcomer);
        EXPECT_TRUE(spawner->fxSpawn->activeSelf());
        EXPECT_FLOAT_EQ(s->animator()->speed, 5);
    });
    ASSERT_EQ(charges.size(), 3u);  // at 2, 7 and 12 s of play
    EXPECT_NEAR(charges[0], 2, 0.02f);
    EXPECT_NEAR(charges[1], 7, 0.02f);
    EXPECT_NEAR(charges[2], 12, 0.02f);
    ASSERT_NE(newcomer, nullptr);
    // Landing point: whole-unit offsets in world axes, -7..6 sideways and 3..6 behind.
    engine::Vector3 offset = landing - from;
    EXPECT_EQ(offset.y, 0);
    EXPECT_EQ(offset.x, std::round(offset.x));
    EXPECT_EQ(offset.z, std::round(offset.z));
    EXPECT_GE(offset.x, -7);
    EXPECT_LE(offset.x, 6);
    EXPECT_GE(offset.z, 3);
    EXPECT_LE(offset.z, 6);
    EXPECT_EQ(AllUnderMap<Enemy>().size(), 3u);
}

TEST_F(SpawnerTest, TheJumpLandsAfterOneSecondAndTheGrowthEndsWalkingAtOnePointFive) {
    LevelDef level;
    level.steps = {{{{"S", {0, 0, 12}}}}};
    BuildLevel(level);
    // The delay of 100 s keeps a second spawn out of the test, so spawnPos still belongs to the
    // one newcomer.
    Spawner* spawner = AddSpawner("S", 0.5f, 100);
    PlayFarAway();
    Enemy* s = Robot("S");
    Seconds(0.5f);
    ASSERT_EQ(AllUnderMap<Enemy>().size(), 1u);
    Enemy* newcomer = AllUnderMap<Enemy>()[0];
    Seconds(1);
    EXPECT_NEAR((newcomer->transform()->position() - spawner->spawnPos()).magnitude(), 0, 0.05f);
    // Jump and growth start together but end apart: 1 s after the spawn the robot has landed, is
    // still below full size and does not act yet.
    EXPECT_LT(newcomer->transform()->localScale().x, 0.95f);
    EXPECT_FALSE(newcomer->activated());
    // 1 + 0.52 = 1.52 s after the spawn, about one frame past the end of the growth at 1.5 s.
    Seconds(0.52f);
    EXPECT_FLOAT_EQ(newcomer->transform()->localScale().x, 1);
    EXPECT_TRUE(newcomer->agent()->enabled());
    EXPECT_TRUE(newcomer->activated());
    EXPECT_EQ(newcomer->lastState(), "StateEnemy");
    EXPECT_FALSE(spawner->fxSpawn->activeSelf());
    EXPECT_FLOAT_EQ(s->animator()->speed, 1);
}

TEST_F(SpawnerTest, OnlyAHostileSpawnerOfTheCurrentStepProducesWhileTheLevelIsPlayed) {
    LevelDef level;
    level.steps = {{{{"SwitchedOff", {-3, 0, 12}}, {"UntilLost", {3, 0, 12}}}}, {{{"Later", {0, 0, 12}}}}};
    BuildLevel(level);
    // Apart by 0.1 s, so the sound's throttle lets every attempt's charge be heard.
    AddSpawner("SwitchedOff", 0.5f, 1);
    AddSpawner("UntilLost", 0.6f, 1);
    AddSpawner("Later", 0.7f, 1);
    PlayFarAway();
    std::vector<float> charges = ChargesOver(2.8f, [&](float t) {
        // The time moves in steps of 1/60 s, so a tolerance of 0.001 picks exactly one frame: the
        // 60th here, the 72nd for the loss. Both come after the first robots, made at 0.5 and 0.6
        // s.
        if (std::abs(t - 1) < 0.001f) Robot("SwitchedOff")->StateOff();
        if (std::abs(t - 1.2f) < 0.001f) game->SetState(States::Lose);
    });
    // Every attempt charges (three spawners, three rounds); only the first two produce, at their first.
    EXPECT_EQ(charges.size(), 9u);
    std::vector<Enemy*> newcomers = AllUnderMap<Enemy>();
    ASSERT_EQ(newcomers.size(), 2u);
    for (Enemy* e : newcomers)
        EXPECT_EQ(e->hisStep.get(), map()->steps[0].get());
}

TEST_F(SpawnerTest, AHardFrontSpawnerSendsDangerousRobotsThatLandInFront) {
    LevelDef level;
    level.steps = {{{{"S", {0, 0, 12}}}}};
    BuildLevel(level);
    Spawner* spawner = AddSpawner("S", 0.2f, 0.3f);  // arrivals overlap: each completes on its own
    spawner->hardSpawner = true;
    spawner->spawnFront = true;
    PlayFarAway();
    const engine::Vector3 from = Robot("S")->transform()->position();
    std::vector<engine::Vector3> offsets;
    size_t seen = 0;
    ChargesOver(3, [&](float) {
        if (AllUnderMap<Enemy>().size() > seen)
            offsets.push_back(spawner->spawnPos() - from), seen = AllUnderMap<Enemy>().size();
    });
    // 0.2 + 0.3 * k stays within 3 s for k = 0 to 9, the last at 2.9 s, which makes ten arrivals.
    ASSERT_EQ(offsets.size(), 10u);
    for (engine::Vector3 o : offsets) {
        EXPECT_GE(o.z, -6);
        EXPECT_LE(o.z, -3);
        EXPECT_GE(o.x, -7);
        EXPECT_LE(o.x, 6);
    }
    // The tenth robot comes at 2.9 s and has grown by 4.4 s; this wait ends at 4.6 s. More robots
    // arrive meanwhile, so the loop below stops at offsets.size().
    Seconds(1.6f);
    std::vector<Enemy*> newcomers = AllUnderMap<Enemy>();
    for (size_t i = 0; i < offsets.size(); ++i)  // those of the first 3 s, grown by now
        EXPECT_EQ(newcomers[i]->lastState(), "StateDanger") << newcomers[i]->name();
}

TEST_F(SpawnerTest, ANewcomerThatIsASpawnerStartsProducingItsFirstSpawnPlusOneSecondAfterGrowing) {
    // The template must exist before AddSpawner, which loads it by name at once.
    WriteContent("Test/Spawny.json", R"({"template": "Prefabs/Robot", "name": "Spawny",
        "components": [{"type": "Spawner", "enemiesToSpawn": [{"asset": "Prefabs/Robot"}],
                        "firstSpawn": 0.5, "spawnDelay": 100}]})");
    LevelDef level;
    level.steps = {{{{"S", {0, 0, 12}}}}};
    BuildLevel(level);
    AddSpawner("S", 1, 100, "Test/Spawny");
    PlayFarAway();
    // S at 1 s; Spawny#1 grown at 2.5 s, charging at 2.5 + 0.5 + 1 = 4 s.
    std::vector<float> charges = ChargesOver(4.1f);
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_NEAR(charges[0], 1, 0.02f);
    EXPECT_NEAR(charges[1], 4, 0.04f);
    EXPECT_NE(Robot("Spawny#1"), nullptr);
    // The number runs on across the two spawners: Spawny#1 came from S, then Robot#2 from
    // Spawny#1.
    EXPECT_NE(Robot("Robot#2"), nullptr);
}

}  // namespace
