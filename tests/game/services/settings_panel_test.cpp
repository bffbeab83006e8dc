// The settings panel and the no-connection overlay on the shipped main scene, driven by taps: each
// switch persists and takes effect at once (music stops and starts again, effects fall silent, no
// haptic with vibration off), the consent screen opens and closes, and the overlay blocks the home
// screen's controls while offline but never appears over an advert.
#include "engine/audio/audio_source.h"
#include "engine/platform/connectivity.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "services/ads_manager.h"
#include "services/no_internet_manager.h"
#include "services/qv_config.h"
#include "services/qv_data_manager.h"
#include "services/setting_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"
#include "support/main_scene.h"

using engine::Prefs;
using engine::Trace;
using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::QVManager;

namespace {

class SettingsPanelTest : public testing_support::MainSceneFixture {
protected:
    QVManager* qv() { return QVManager::instance.get(); }
    // One effect and one impact as the game asks for them, after the throttles have run out.
    void PlayAndFeel() {
        Frames(3);
        qv()->soundManager()->PlayEffect("Win", 1, "", 0.03f);
        qv()->vibrationManager()->HeavyImpact(0.03f, "");
    }
};

TEST_F(SettingsPanelTest, EachSwitchPersistsAndTakesEffectAtOnce) {
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying()) << "music plays from the start with the setting on";
    Tap("bSetting");
    ASSERT_TRUE(qv()->settingManager()->panel->activeSelf());

    Tap("bMusic");
    EXPECT_EQ(Prefs::GetInt("SOUNDMUSIC1", 1), 0);
    EXPECT_FALSE(Music()->isPlaying());
    Tap("bMusic");
    EXPECT_EQ(Prefs::GetInt("SOUNDMUSIC1", 0), 1);
    EXPECT_TRUE(Music()->isPlaying()) << "the music starts again";

    Trace::Clear();
    Tap("bSoundEffects");
    EXPECT_EQ(Prefs::GetInt("SOUNDEFFECT1", 1), 0);
    engine::GameObject* soundLabel = engine::UI::FindControl("tSound");
    ASSERT_NE(soundLabel, nullptr);
    auto* soundText = soundLabel->GetComponent<engine::Text>();
    ASSERT_NE(soundText, nullptr);
    EXPECT_EQ(soundText->text, "Sound effects: OFF");
    PlayAndFeel();
    EXPECT_EQ(Trace::Count("sound"), 0);
    EXPECT_EQ(Trace::Count("haptic"), 1);

    Trace::Clear();
    Tap("bVibration");  // off: the switch's own light impact is not felt
    EXPECT_EQ(Prefs::GetInt("VIBRATION1", 1), 0);
    EXPECT_EQ(Trace::Count("haptic"), 0);
    PlayAndFeel();
    EXPECT_EQ(Trace::Count("haptic"), 0);

    Trace::Clear();
    Tap("bVibration");  // on again: felt at once
    Tap("bSoundEffects");
    EXPECT_EQ(Trace::Values("haptic", "strength"), (std::vector<engine::Json>{"light"}));
    PlayAndFeel();
    EXPECT_EQ(Trace::Count("sound"), 1);
    EXPECT_EQ(Trace::Count("haptic"), 2);

    // The choices survive a restart: music off stays off.
    Tap("bMusic");
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(Music() == nullptr || !Music()->isPlaying());
    EXPECT_FALSE(qv()->dataManager()->GetSoundMusic());
    EXPECT_TRUE(qv()->dataManager()->GetSoundEffect());
}

TEST_F(SettingsPanelTest, TheConsentScreenOpensFromThePanelAndClosingThePanelClosesBoth) {
    Tap("bSetting");
    auto* panel = qv()->settingManager();
    Tap("bPrivacy");
    EXPECT_TRUE(panel->consentPanel->activeSelf());
    Tap("bConsentClose");
    EXPECT_FALSE(panel->consentPanel->activeSelf());
    EXPECT_TRUE(panel->panel->activeSelf());
    Tap("bPrivacy");
    panel->Hide();
    Frames(1);
    EXPECT_FALSE(panel->consentPanel->activeSelf());
    EXPECT_FALSE(panel->panel->activeSelf());
    Tap("bSetting");
    Tap("bCloseSettings");
    EXPECT_FALSE(panel->panel->activeSelf());
    EXPECT_EQ(game->state(), Game::States::Home) << "settings change no game state";
}

TEST_F(SettingsPanelTest, OfflineTheOverlayBlocksTheHomeScreenButNeverCoversAnAdvert) {
    engine::GameObject* overlay = qv()->noInternetManager()->overlay.get();
    ASSERT_NE(overlay, nullptr);
    engine::Connectivity::SetOverride(false);
    Frames(2);
    EXPECT_TRUE(overlay->activeSelf());
    AdsManager::mode = AdsMode::None;
    Tap("bPlay");
    Tap("bSkin");
    EXPECT_EQ(game->state(), Game::States::Home) << "the overlay takes the taps";
    EXPECT_FALSE(engine::UI::FindControl("bCloseSkin"));

    engine::Connectivity::SetOverride(true);
    Frames(2);
    EXPECT_FALSE(overlay->activeSelf());

    // An interstitial watched over the home screen (closing the skin screen), the network lost while it
    // shows: the card stays uncovered, and the overlay comes once the card has closed.
    testing_support::PaceByIntervalOnly(*qv()->qvConfig(), 0);
    Tap("bPlay");  // the first interstitial after launch never shows
    Tap("bBack");
    ASSERT_EQ(game->state(), Game::States::Home);
    AdsManager::mode = AdsMode::Watch;
    Tap("bSkin");
    Tap("bCloseSkin");
    ASSERT_TRUE(qv()->adsManager()->interstitialVisible);
    engine::Connectivity::SetOverride(false);
    Frames(30);
    EXPECT_FALSE(overlay->activeSelf());
    Frames(60 * 4);
    ASSERT_FALSE(qv()->adsManager()->interstitialVisible);
    Frames(2);
    EXPECT_TRUE(overlay->activeSelf()) << "with the card gone the overlay follows the network again";
}

}  // namespace
