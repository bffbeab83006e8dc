/*
 * Checks how progress passes between DataManager and the Prefs store: levels, boss counters, the
 * button set and unlocked characters. Some tests act through DataManager and then read the raw
 * key, others plant a raw value and read it back through DataManager. The raw key is the name used
 * in the call with a trailing 1, so "BossReady" is kept under "BossReady1". The expected values
 * count on a store that is empty when a test begins.
 */
#include "core/data_manager.h"

#include <limits>

#include "core/stored_keys.h"
#include "player/type_remote_button.h"
#include "support/game_fixture.h"

using engine::Prefs;
using Quovar::DataManager;
using Quovar::TypeRemoteButton;

namespace {

class DataManagerTest : public testing_support::GameFixture {
protected:
    // Made by the member initializer, so every test gets its own component on its own object.
    DataManager* dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
};

TEST_F(DataManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(dm->GetLevel(), 1);
    EXPECT_FALSE(dm->GetBool("BossReady"));
    EXPECT_EQ(dm->GetInt("LevelBoss"), 0);
    EXPECT_EQ(dm->GetInt("NextBoss"), 0);
    EXPECT_FALSE(dm->SaveButtonExist());
    EXPECT_EQ(dm->GetPseudo(), "Player");
    // -1 stands for no choice yet; 0 could not, as it is a character in its own right.
    EXPECT_EQ(dm->GetNumCharacter(), -1);
}

TEST_F(DataManagerTest, NormalAndBossWins) {
    EXPECT_EQ(dm->NextLevel(), 2);
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 2);

    // The flag turns the next NextLevel into a boss win: LevelBoss goes from 0 to 1 instead of the
    // level moving, and the flag is put back to 0.
    dm->SetBool("BossReady", true);
    EXPECT_EQ(dm->NextLevel(), 2);  // a boss win keeps the level
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 2);
    EXPECT_EQ(Prefs::GetInt("LevelBoss1"), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("BossReady1", -1), 0);
}

TEST_F(DataManagerTest, PrevLevelNeverGoesBelowOne) {
    EXPECT_EQ(dm->PrevLevel(), 1);
    dm->SetInt(Quovar::StoredKeys::LEVEL, 5);
    EXPECT_EQ(dm->PrevLevel(), 4);
}

TEST_F(DataManagerTest, ButtonSetIsStoredAsItsIntegerText) {
    // The three flags combine to 14 (binary 1110), which is kept as decimal text in a string key.
    dm->SetButtonSave(TypeRemoteButton::Swap | TypeRemoteButton::Power | TypeRemoteButton::Plus);
    EXPECT_EQ(Prefs::GetString("BUTTONUNLOCK1"), "14");
    ASSERT_TRUE(dm->SaveButtonExist());
    EXPECT_EQ(dm->GetButton(), TypeRemoteButton(14));
}

TEST_F(DataManagerTest, DamagedButtonSetIsReportedNotTrusted) {
    Prefs::SetString("BUTTONUNLOCK1", "{not json");
    engine::LogCapture log;
    // An empty optional lets the caller tell unreadable text from a set that was really stored.
    EXPECT_FALSE(dm->GetButton().has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BUTTONUNLOCK1"), 1);
}

TEST_F(DataManagerTest, BoolsReadTrueOnlyForExactlyOne) {
    Prefs::SetInt("BossReady1", 2);
    EXPECT_FALSE(dm->GetBool("BossReady"));
    Prefs::SetInt("BossReady1", 1);
    EXPECT_TRUE(dm->GetBool("BossReady"));
}

// Numbers a damaged or edited store can hold: read back inside their range, one error line each, and
// the win that follows does not overflow (the sanitizer build aborts on it).
TEST_F(DataManagerTest, StoredNumbersAtTheLimitsAreClampedWithALogLine) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* key;
        int stored;
        int read;
    } cases[] = {
        {"LEVEL", kMax, DataManager::MAX_LEVEL},
        {"LEVEL", kMin, 1},
        {"LEVEL", -5, 1},
        {"LEVEL", 0, 1},
        {"NextBoss", kMax, 7},
        {"NextBoss", -1, 0},
        {"LevelBoss", kMax, DataManager::MAX_LEVEL},
        {"LevelBoss", kMin, 0},
        {"LASTINDEXPOWER", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Each case starts from an empty store, so the one planted key is the only thing that can
        // be logged.
        Prefs::DeleteAll();
        Prefs::SetInt(std::string(c.key) + "1", c.stored);
        engine::LogCapture log;
        EXPECT_EQ(dm->GetInt(c.key), c.read);
        // A second read gives the same number but adds no second error line. The four LEVEL cases
        // still expect a line each, so a warning given for one case must not silence the next.
        EXPECT_EQ(dm->GetInt(c.key), c.read);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string(c.key) + "1"), 1);
    }

    // The read is clamped to MAX_LEVEL first, and the win must then stay at that cap rather than
    // step past it.
    Prefs::SetInt("LEVEL1", kMax);
    EXPECT_EQ(dm->NextLevel(), DataManager::MAX_LEVEL);
    Prefs::SetInt("LEVEL1", kMin);
    EXPECT_EQ(dm->GetLevel(), 1);
    EXPECT_EQ(dm->PrevLevel(), 1);
    Prefs::SetInt("LevelBoss1", kMax);
    dm->SetBool("BossReady", true);
    dm->NextLevel();
    EXPECT_EQ(Prefs::GetInt("LevelBoss1"), DataManager::MAX_LEVEL);
    // In range: untouched and silent.
    engine::LogCapture log;
    // The capture opens after the clamped reads above, so their error lines are not counted here.
    Prefs::SetInt("LEVEL1", 12);
    EXPECT_EQ(dm->GetLevel(), 12);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataManagerTest, CharacterZeroIsAlwaysUnlocked) {
    EXPECT_TRUE(dm->IsUnlockNumCharacter(0));
    // The character's index comes before the trailing 1: character 0 is kept under
    // "NUMCHARACTER01".
    EXPECT_EQ(Prefs::GetInt("NUMCHARACTER01"), 1);
    EXPECT_FALSE(dm->IsUnlockNumCharacter(3));
    dm->UnlockNumCharacter(3);
    EXPECT_TRUE(dm->IsUnlockNumCharacter(3));
}

}  // namespace
