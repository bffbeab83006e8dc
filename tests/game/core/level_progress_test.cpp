/*
 * Checks what the end of a level leaves in the saved store. A table of cases drives one test: each
 * row seeds Prefs directly, passes a level end and an optional outcome to Record through a
 * DataManager, then compares both the returned stars and the whole store. Because the store is
 * compared as a complete map, a key written by mistake fails a row just as a missing or wrong one
 * does.
 */
#include "core/level_progress.h"

#include <map>
#include <string>

#include "core/data_manager.h"
#include "engine/prefs/prefs.h"
#include "support/game_fixture.h"

using engine::Prefs;
using Quovar::DataManager;
using Quovar::LevelOutcome;
using Quovar::LevelProgress::LevelEnd;
namespace LevelProgress = Quovar::LevelProgress;

namespace {

class LevelProgressTest : public testing_support::GameFixture {
protected:
    DataManager* dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();

    // Every stored key and its integer, as saves hold them.
    static std::map<std::string, int> Stored() {
        std::map<std::string, int> out;
        for (const engine::PrefEntry& e : Prefs::AllEntries())
            out[e.key] = e.value.get<int>();
        return out;
    }
};

// Each end of a level, from a store holding `before`, leaves exactly `after` (the stored texts).
TEST_F(LevelProgressTest, EachEndOfALevelWritesItsOutcomeAndNothingElse) {
    // {skipped, seconds, par, steps, boss, timed}: a par of 20 s, the third star within 15 s.
    const LevelOutcome fast{false, 10, 20, 3, false}, slow{false, 30, 20, 3, false},
        skipped{true, 1, 20, 3, false}, boss{false, 40, 45, 1, true};
    // A null outcome stands for a win with no map played, which stores no star key. The stars
    // field is what Record returns for this play, not the best: the worse replay returns 1 while
    // the store keeps 3.
    struct Case {
        const char* what;
        std::map<std::string, int> before;
        LevelEnd end;
        const LevelOutcome* outcome;
        int stars;
        std::map<std::string, int> after;
    };
    // Stored keys carry a trailing 1, so STARS_41 is STARS_4, for level 4, plus that 1. Stars go
    // under the number held before the win: LEVEL1 at 4 writes STARS_41 and moves on to 5. The
    // boss row takes 40 s of a 45 s par, over three quarters (33.75 s), hence 2 stars.
    const Case cases[] = {
        {"a loss stores nothing",
         {{"LEVEL1", 3}, {"NextBoss1", 2}},
         LevelEnd::Lost,
         &fast,
         0,
         {{"LEVEL1", 3}, {"NextBoss1", 2}}},
        {"a quick first win",
         {},
         LevelEnd::Won,
         &fast,
         3,
         {{"LEVEL1", 2}, {"STARS_11", 3}, {"NextBoss1", 1}}},
        {"a skipped level earns no star but counts as won",
         {{"LEVEL1", 4}},
         LevelEnd::Won,
         &skipped,
         0,
         {{"LEVEL1", 5}, {"STARS_41", 0}, {"NextBoss1", 1}}},
        {"a worse replay keeps the best",
         {{"LEVEL1", 2}, {"STARS_21", 3}},
         LevelEnd::Won,
         &slow,
         1,
         {{"LEVEL1", 3}, {"STARS_21", 3}, {"NextBoss1", 1}}},
        {"a better replay raises it",
         {{"LEVEL1", 2}, {"STARS_21", 1}},
         LevelEnd::Won,
         &fast,
         3,
         {{"LEVEL1", 3}, {"STARS_21", 3}, {"NextBoss1", 1}}},
        {"no map played: no stars", {}, LevelEnd::Won, nullptr, 0, {{"LEVEL1", 2}, {"NextBoss1", 1}}},
        {"the seventh normal win does not yet",
         {{"LEVEL1", 7}, {"NextBoss1", 6}},
         LevelEnd::Won,
         &slow,
         1,
         {{"LEVEL1", 8}, {"STARS_71", 1}, {"NextBoss1", 7}}},
        {"the eighth normal win makes the boss due",
         {{"LEVEL1", 8}, {"NextBoss1", 7}},
         LevelEnd::Won,
         &slow,
         1,
         {{"LEVEL1", 9}, {"STARS_81", 1}, {"NextBoss1", 0}, {"BossReady1", 1}}},
        {"a boss win counts the boss, keeps the level and its stars go under the boss count",
         {{"LEVEL1", 9}, {"NextBoss1", 0}, {"BossReady1", 1}, {"LevelBoss1", 1}},
         LevelEnd::Won,
         &boss,
         2,
         {{"LEVEL1", 9}, {"NextBoss1", 0}, {"BossReady1", 0}, {"LevelBoss1", 2}, {"STARS_BOSS21", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one store, so without this the NextBoss1 of 2 left by the loss row would
        // carry into the first win, which expects 1.
        Prefs::DeleteAll();
        for (const auto& [key, value] : c.before)
            Prefs::SetInt(key, value);
        EXPECT_EQ(LevelProgress::Record(*dm, c.end, c.outcome), c.stars);
        EXPECT_EQ(Stored(), c.after);
    }
}

}  // namespace
