/*
 * Taps named buttons and checks which state follows, what the level's progress display shows and
 * what ends up stored. The advert mode set before a tap decides how it ends: without an advert the
 * screen moves on or the reward is refused at once, Instant grants the reward within two frames,
 * and Watch keeps a card up that the state has to wait for. The stored NextBoss, BossReady and
 * level number carry a win over to the next map, so a test can preset them, win, go home and read
 * them back. AdsManager::mode is static, so it must be set before the tap it is meant for.
 */
#include "core/data_manager.h"
#include "core/map.h"
#include "enemies/boss.h"
#include "enemies/boss_step.h"
#include "screens/menu_game.h"
#include "services/ads_manager.h"
#include "services/qv_config.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

class ScreensTest : public testing_support::MainSceneFixture {
protected:
    AdsManager* ads() { return Quovar::GameUtils::QVManager::instance->adsManager(); }
    // A tap on `control` asks for an interstitial; the state changes from `before` to `after` only
    // once the advert has closed.
    void HeldByTheInterstitial(const char* control, Game::States before, Game::States after) {
        SCOPED_TRACE(control);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // later steps still run.
        ASSERT_EQ(game->state(), before);
        Frames(1);  // the screen that has just appeared connects its buttons
        Tap(control);
        ASSERT_TRUE(ads()->interstitialVisible);
        // At 60 frames a second 170 frames are about 2.83 s, just short of the closing.
        Frames(170);  // nearly the card's 3 s
        EXPECT_TRUE(ads()->interstitialVisible);
        EXPECT_EQ(game->state(), before);
        // At most 60 more frames, 230 in all or about 3.8 s; stopping on the first frame without
        // the card lets the state be read right after the closing.
        for (int i = 0; i < 60 && ads()->interstitialVisible; ++i)
            Frames(1);
        ASSERT_FALSE(ads()->interstitialVisible);
        EXPECT_EQ(game->state(), after);
    }
    int LitMarks() {
        int lit = 0;
        for (auto* mark : InGame()->bossSteps->GetComponentsInChildren<Quovar::BossStep>())
            lit += mark->isOn();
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
    // Seven is the highest count a run of wins leaves stored, as the eighth resets it to 0, so the
    // forecast is never fuller than here.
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
    // The level starts at 1 and one win makes it 2, so the refused Skip before it added nothing.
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
    // The boss is part of the map that stands behind the home screen, so it exists before Play is
    // tapped.
    ASSERT_TRUE(game->map && game->map->boss);
    Tap("bPlay");
    Frames(2);
    EXPECT_TRUE(InGame()->UIBoss->activeSelf());
    EXPECT_FALSE(InGame()->UIBossPrevision->activeSelf());
    EXPECT_FLOAT_EQ(InGame()->bossFillBar->fillAmount, 1);
}

TEST_F(ScreensTest, TheBossCadenceCountsSevenWinsThenReadiesTheBossAndABossWinCountsNothing) {
    AdsManager::mode = AdsMode::Instant;
    for (int win = 1; win <= 8; ++win) {
        SCOPED_TRACE(win);
        WinBySkip();
        // Win 3, for example, stores 3 and leaves BossReady false; win 8 stores 0 and sets it.
        EXPECT_EQ(data()->GetInt("NextBoss"), win < 8 ? win : 0);
        EXPECT_EQ(data()->GetBool("BossReady"), win == 8);
        game->SetState(Game::States::Home);
        Frames(2);
    }
    ASSERT_TRUE(game->map->IsBossLevel());
    Tap("bPlay");
    // A borrowed pointer, to be used only in the loop below: the map's boss is gone once frames
    // run after its death.
    Quovar::Boss* boss = game->map->boss.get();
    while (boss->hp > 0)
        boss->TakeDamage();
    Frames(2);
    ASSERT_FALSE(game->map->boss);  // gone with its death; the win is 3 s away
    // 200 frames are about 3.3 s, enough for the 3 s between the death and the win screen.
    for (int i = 0; i < 200 && game->state() != Game::States::Win; ++i)
        Frames(1);
    ASSERT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(data()->GetInt("NextBoss"), 0);
    EXPECT_FALSE(data()->GetBool("BossReady"));
    EXPECT_EQ(data()->GetLevel(), 9);  // a boss win keeps the level
}

TEST_F(ScreensTest, TheLoseScreensSkipWinsOnlyWithTheRewardAndRetryGoesHomeThroughAnInterstitial) {
    AdsManager::mode = AdsMode::Instant;
    // With the interval at 0 the advert asked for by bRetry is due; the normal pacing would show
    // none to a player still on level 1.
    testing_support::PaceByIntervalOnly(*Quovar::GameUtils::QVManager::instance->qvConfig(), 0);
    Tap("bPlay");  // the first interstitial after launch is never shown
    game->Lose();
    ASSERT_EQ(game->state(), Game::States::Lose);
    Frames(1);
    // Each of these modes ends without a reward, which must leave the state and the level as they
    // were, so the same lose screen serves all three.
    for (AdsMode mode : {AdsMode::Skip, AdsMode::None, AdsMode::Fail}) {
        SCOPED_TRACE(Quovar::GameUtils::AdsModeName(mode));
        AdsManager::mode = mode;
        Tap("bSkip");
        Frames(3);
        EXPECT_EQ(game->state(), Game::States::Lose);
        EXPECT_EQ(data()->GetLevel(), 1);
    }
    AdsManager::mode = AdsMode::Watch;
    // Drops the events of the rewarded adverts above, so the list compared below holds those of
    // bRetry's advert alone.
    engine::Trace::Clear();
    HeldByTheInterstitial("bRetry", Game::States::Lose, Game::States::Home);
    EXPECT_EQ(engine::Trace::Values("ad", "event"),
              (std::vector<engine::Json>{"requested", "shown", "closed"}));
    EXPECT_EQ(data()->GetLevel(), 1);

    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    game->Lose();
    Frames(1);
    Tap("bSkip");
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(data()->GetLevel(), 2);
}

TEST_F(ScreensTest, PlayNextAndRetryChangeTheStateOnlyOnceTheirInterstitialHasClosed) {
    AdsManager::mode = AdsMode::Watch;
    // Uses up that first request, so the first bPlay below gets a card rather than an immediate
    // callback.
    ads()->ShowInterstitial([] {});  // the first request after launch is never shown
    testing_support::PaceByIntervalOnly(*Quovar::GameUtils::QVManager::instance->qvConfig(),
                                        0);  // every one is due
    HeldByTheInterstitial("bPlay", Game::States::Home, Game::States::Playing);
    game->Win();
    HeldByTheInterstitial("bNext", Game::States::Win, Game::States::Home);
    HeldByTheInterstitial("bPlay", Game::States::Home, Game::States::Playing);
    game->Lose();
    HeldByTheInterstitial("bRetry", Game::States::Lose, Game::States::Home);
}

}  // namespace
