// Adverts whose display fails, in the shipped main scene: the player is never left stuck on a screen and
// the music comes back.
#include "core/data_manager.h"
#include "engine/audio/audio_source.h"
#include "services/ads_manager.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "support/main_scene.h"

using engine::Trace;
using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::QVManager;

namespace {

class FailedAdvertTest : public testing_support::MainSceneFixture {
protected:
    static bool MusicPlaying() {
        engine::AudioSource* music = Music();
        return music && music->isPlaying();
    }
    int Failures(const char* type) {
        int n = 0;
        for (const auto& e : Trace::Find("ad"))
            n += e["type"] == type && e["event"] == "failed";
        return n;
    }
};

TEST_F(FailedAdvertTest, AFailedInterstitialMovesOnFromTheWinScreenAndTheNextLevelStarts) {
    AdsManager::mode = AdsMode::Fail;
    testing_support::PaceByIntervalOnly(*QVManager::instance->qvConfig(), 0);
    ASSERT_TRUE(MusicPlaying());
    Tap("bPlay");  // the first request after launch never shows an advert
    ASSERT_EQ(game->state(), Game::States::Playing);
    game->Win();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    Tap("bNext");
    EXPECT_EQ(Failures("interstitial"), 1);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_TRUE(MusicPlaying());
    Tap("bPlay");
    EXPECT_EQ(Failures("interstitial"), 2);
    EXPECT_EQ(game->state(), Game::States::Playing);
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(FailedAdvertTest, AFailedRewardedAdvertEarnsNothingAndLeavesTheLoseScreenUsable) {
    AdsManager::mode = AdsMode::Fail;
    Tap("bPlay");
    game->Lose();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Lose);
    Tap("bSkip");  // would turn the loss into a win with the reward
    EXPECT_EQ(Failures("rewarded"), 1);
    EXPECT_EQ(game->state(), Game::States::Lose);
    EXPECT_EQ(Quovar::QVBehaviour::DATAMANAGER->GetLevel(), 1);
    EXPECT_TRUE(MusicPlaying());
    Tap("bRetry");
    EXPECT_EQ(game->state(), Game::States::Home);
}

}  // namespace
