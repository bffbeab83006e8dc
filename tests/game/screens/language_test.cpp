// The language setting on the shipped main scene: after the settings panel's language button every text
// a player can see — home, skins, win with its power panel, lose, in game, the advert card, the
// no-connection overlay and the panel itself — comes from the French table, and the choice survives a
// restart.
#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "engine/base/json.h"
#include "engine/content/resources.h"
#include "engine/platform/connectivity.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "screens/menu_home.h"
#include "services/ads_manager.h"
#include "services/texts.h"
#include "support/main_scene.h"

using engine::Prefs;
using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::Texts;

namespace {

class LanguageTest : public testing_support::MainSceneFixture {
protected:
    // Every text the French table can produce, with numbers written as {n}.
    std::set<std::string> FrenchTexts() {
        std::set<std::string> out;
        engine::Json table = engine::Resources::LoadJson("Texts/French");
        for (auto& [key, value] : table.items())
            if (value.is_string()) out.insert(value.get<std::string>());
        for (const char* label : {"settings.sound", "settings.music", "settings.vibration"})
            for (const char* state : {"settings.on", "settings.off"})
                out.insert(Texts::Format("settings.switch",
                                         {{"label", Texts::Get(label)}, {"state", Texts::Get(state)}}));
        return out;
    }
    static std::string Numbered(const std::string& text) {
        return std::regex_replace(text, std::regex("[0-9]+"), "{n}");
    }
    static bool HasLetters(const std::string& text) {
        for (unsigned char c : text)
            if (std::isalpha(c) || c >= 0x80) return true;
        return false;
    }

    // Every text showing in the scene now is a French one (or holds no words: counters, percentages).
    void ExpectEveryVisibleTextFrench(const char* where, int atLeast) {
        static const std::set<std::string> french = FrenchTexts();
        int words = 0;
        for (engine::Transform* root : world->scene().roots())
            for (engine::Text* t : root->gameObject()->GetComponentsInChildren<engine::Text>()) {
                if (!HasLetters(t->text)) continue;
                ++words;
                EXPECT_TRUE(french.count(t->text) || french.count(Numbered(t->text)))
                    << where << ": \"" << t->text << "\" on " << t->gameObject()->name() << " is not French";
            }
        EXPECT_GE(words, atLeast) << where;
    }
    std::string TextOf(const std::string& control) {
        engine::GameObject* go = engine::UI::FindControl(control);
        if (!go) return "<no " + control + ">";
        engine::Text* t = go->GetComponentInChildren<engine::Text>();
        return t ? t->text : "<no text>";
    }
};

TEST_F(LanguageTest, TheLanguageButtonTurnsEveryScreenFrenchAndTheChoiceSurvivesARestart) {
    EXPECT_EQ(TextOf("bPlay"), "PLAY");
    Tap("bSetting");
    Tap("bLanguage");
    EXPECT_EQ(Prefs::GetString("QV_LANGUAGE"), "fr");
    ExpectEveryVisibleTextFrench("home and settings", 8);
    EXPECT_EQ(TextOf("bPlay"), "JOUER");
    Tap("bPrivacy");
    ExpectEveryVisibleTextFrench("consent", 4);
    Tap("bConsentClose");
    Tap("bCloseSettings");

    Tap("bSkin");
    Frames(1);
    ExpectEveryVisibleTextFrench("skins", 6);
    EXPECT_EQ(TextOf("bUnlockRandom"), "AU HASARD");
    static_cast<Quovar::MenuHome*>(game->menuHome.get())->menuSkin->SetActive(false);

    engine::Connectivity::SetOverride(false);
    Frames(2);
    ExpectEveryVisibleTextFrench("no connection", 4);
    engine::Connectivity::SetOverride(true);
    Frames(2);

    // Play through a watched interstitial: the card's label, title and countdown.
    AdsManager::mode = AdsMode::Watch;
    testing_support::PaceByIntervalOnly(*Quovar::QVBehaviour::QVMANAGER->qvConfig(), 0);
    Tap("bPlay");  // the first interstitial after launch never shows
    ASSERT_EQ(game->state(), Game::States::Playing);
    ExpectEveryVisibleTextFrench("in game", 0);
    Tap("bBack");
    Frames(2);
    ASSERT_TRUE(Quovar::QVBehaviour::QVMANAGER->adsManager()->interstitialVisible);
    ExpectEveryVisibleTextFrench("advert card", 3);
    Frames(60 * 4);
    ASSERT_EQ(game->state(), Game::States::Home);

    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    ExpectEveryVisibleTextFrench("win", 4);
    EXPECT_EQ(TextOf("bNext"), "SUIVANT");
    Tap("bNext");
    Frames(2);
    Tap("bPlay");
    game->Lose();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Lose);
    ExpectEveryVisibleTextFrench("lose", 4);

    // A new run over the same store starts in French.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(TextOf("bPlay"), "JOUER");
    // And the button steps back to English.
    Tap("bSetting");
    Tap("bLanguage");
    EXPECT_EQ(TextOf("bPlay"), "PLAY");
    EXPECT_EQ(Prefs::GetString("QV_LANGUAGE"), "en");
}

}  // namespace
