#include "core/data_manager.h"
#include "core/map.h"
#include "enemies/boss.h"
#include "enemies/boss_step.h"
#include "screens/menu_game.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

class ScreensTest : public testing_support::MainSceneFixture {
protected:
    Quovar::MenuGame* InGame() { return static_cast<Quovar::MenuGame*>(game->menuGame.get()); }
    int LitMarks() {
        int lit = 0;
        for (auto* mark : InGame()->bossSteps->GetComponentsInChildren<Quovar::BossStep>()) lit += mark->isOn();
        return lit;
    }
    int Marks() { return int(InGame()->bossSteps->GetComponentsInChildren<Quovar::BossStep>().size()); }
};

TEST_F(ScreensTest, PlayShowsTheForecastWithNothingLitOnAFreshGame) {
    AdsManager::mode = AdsMode::None;
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(Marks(), 7);
    EXPECT_EQ(LitMarks(), 0);
    EXPECT_TRUE(InGame()->UIBossPrevision->activeSelf());
    EXPECT_FALSE(InGame()->UIBoss->activeSelf());
    // The end piece stays after the seven marks.
    EXPECT_EQ(InGame()->bossIconPrevision->transform()->GetSiblingIndex(), 7);
}

TEST_F(ScreensTest, SevenWinsTowardsTheBossLightEveryMark) {
    Quovar::QVBehaviour::DATAMANAGER->SetInt("NextBoss", 7);
    AdsManager::mode = AdsMode::None;
    Tap("bPlay");
    EXPECT_EQ(LitMarks(), 7);
}

TEST_F(ScreensTest, BackWithNoAdvertGoesHomeAtOnceAndSkipWinsOnlyWithTheReward) {
    AdsManager::mode = AdsMode::None;
    Tap("bPlay");
    Tap("bBack");
    EXPECT_EQ(game->state(), Game::States::Home);
    Tap("bPlay");
    Tap("bSkip");  // no rewarded advert available: play goes on
    EXPECT_EQ(game->state(), Game::States::Playing);
    AdsManager::mode = AdsMode::Instant;
    Tap("bSkip");
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(Quovar::QVBehaviour::DATAMANAGER->GetLevel(), 2);
    EXPECT_EQ(Quovar::QVBehaviour::DATAMANAGER->GetInt("NextBoss"), 1);  // the win screen counted it
}

TEST_F(ScreensTest, TheEighthNormalWinMakesTheBossReadyAndTheBossLevelShowsItsBar) {
    auto* data = Quovar::QVBehaviour::DATAMANAGER.get();
    data->SetInt("NextBoss", 7);
    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    EXPECT_TRUE(data->GetBool("BossReady"));
    EXPECT_EQ(data->GetInt("NextBoss"), 0);
    Tap("bNext");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Home);
    ASSERT_TRUE(game->map && game->map->boss);
    Tap("bPlay");
    Frames(2);
    EXPECT_TRUE(InGame()->UIBoss->activeSelf());
    EXPECT_FALSE(InGame()->UIBossPrevision->activeSelf());
    EXPECT_FLOAT_EQ(InGame()->bossFillBar->fillAmount, 1);
}

}  // namespace
