#include "core/data_manager.h"

#include "support/game_fixture.h"

using engine::PlayerPrefs;
using Quovar::DataManager;
using Quovar::TypeRemoteButton;

namespace {

class DataManagerTest : public testing_support::GameFixture {
protected:
    DataManager* dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
};

TEST_F(DataManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(dm->GetLevel(), 1);
    EXPECT_FALSE(dm->GetBool("BossReady"));
    EXPECT_EQ(dm->GetInt("LevelBoss"), 0);
    EXPECT_EQ(dm->GetInt("NextBoss"), 0);
    EXPECT_FALSE(dm->SaveButtonExist());
    EXPECT_EQ(dm->GetPseudo(), "Player");
    EXPECT_EQ(dm->GetNumCharacter(), -1);
}

TEST_F(DataManagerTest, NormalAndBossWins) {
    EXPECT_EQ(dm->NextLevel(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1"), 2);

    dm->SetBool("BossReady", true);
    EXPECT_EQ(dm->NextLevel(), 2);  // a boss win keeps the level
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelBoss1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BossReady1", -1), 0);
}

TEST_F(DataManagerTest, PrevLevelNeverGoesBelowOne) {
    EXPECT_EQ(dm->PrevLevel(), 1);
    dm->SetInt(DataManager::LEVEL, 5);
    EXPECT_EQ(dm->PrevLevel(), 4);
}

TEST_F(DataManagerTest, ButtonSetIsStoredAsItsIntegerText) {
    dm->SetButtonSave(TypeRemoteButton::Swap | TypeRemoteButton::Power | TypeRemoteButton::Plus);
    EXPECT_EQ(PlayerPrefs::GetString("BUTTONUNLOCK1"), "14");
    ASSERT_TRUE(dm->SaveButtonExist());
    EXPECT_EQ(dm->GetButton(), TypeRemoteButton(14));
}

TEST_F(DataManagerTest, DamagedButtonSetIsReportedNotTrusted) {
    PlayerPrefs::SetString("BUTTONUNLOCK1", "{not json");
    engine::LogCapture log;
    EXPECT_FALSE(dm->GetButton().has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BUTTONUNLOCK1"), 1);
}

TEST_F(DataManagerTest, BoolsReadTrueOnlyForExactlyOne) {
    PlayerPrefs::SetInt("BossReady1", 2);
    EXPECT_FALSE(dm->GetBool("BossReady"));
    PlayerPrefs::SetInt("BossReady1", 1);
    EXPECT_TRUE(dm->GetBool("BossReady"));
}

TEST_F(DataManagerTest, CharacterZeroIsAlwaysUnlocked) {
    EXPECT_TRUE(dm->IsUnlockNumCharacter(0));
    EXPECT_EQ(PlayerPrefs::GetInt("NUMCHARACTER01"), 1);
    EXPECT_FALSE(dm->IsUnlockNumCharacter(3));
    dm->UnlockNumCharacter(3);
    EXPECT_TRUE(dm->IsUnlockNumCharacter(3));
}

}  // namespace
