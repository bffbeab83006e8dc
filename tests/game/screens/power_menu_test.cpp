// The power unlock panel of the win screen, on the shipped main scene: the gauge over a group of three
// wins, the offer's layout and timing, claiming and declining, and the panel retiring for good.
#include <string>

#include "core/data_manager.h"
#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/base/log.h"
#include "engine/content/texture.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "player/power_menu.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "services/texts.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::PowerMenu;
using Quovar::TypeRemoteButton;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

class PowerMenuTest : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        AdsManager::mode = AdsMode::Instant;  // adverts complete at once, rewarded ones with the reward
    }

    Quovar::MenuWin* win() { return static_cast<Quovar::MenuWin*>(game->menuWin.get()); }
    static bool Shown(const char* control) { return engine::UI::FindControl(control) != nullptr; }

    // The next win is the third of its group: an offer.
    void NextWinOffers() { data()->SetInt(Quovar::StoredKeys::LEVEL, 3); }

    PowerMenu* panel() { return win()->powerMenu.get(); }
    std::string Percent() { return panel()->power->GetComponentInChildren<engine::Text>()->text; }
    float Fill() {
        return panel()->power->transform()->GetChild(0)->GetComponent<engine::Image>()->fillAmount;
    }
    std::string OfferedIcon() {
        auto* icon = panel()->power->GetComponent<engine::Image>()->sprite.get();
        return icon ? icon->name() : "";
    }
};

TEST_F(PowerMenuTest, ThreeWinsFillTheGaugeAThirdAtATimeAndTheThirdOffersTheFirstButton) {
    struct Expect {
        const char* percent;
        float fill;
        bool offer;
    };
    const Expect wins[] = {{"33%", 1.0f / 3, false}, {"67%", 2.0f / 3, false}, {"100%", 1, true}};
    for (const Expect& e : wins) {
        SCOPED_TRACE(e.percent);
        WinBySkip();
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(Percent(), e.percent);
        EXPECT_LT(Fill(), e.fill);  // the gauge fills over a second
        Frames(65);
        EXPECT_NEAR(Fill(), e.fill, 1e-4);
        EXPECT_EQ(OfferedIcon(), "Plus");  // the table in use starts with Plus
        EXPECT_EQ(Shown("bClaim"), e.offer);
        EXPECT_EQ(Shown("bNext"), !e.offer);
        if (!e.offer) {
            EXPECT_FALSE(Shown("bLoseIt"));
            Tap("bNext");
            ASSERT_EQ(game->state(), Game::States::Home);
        }
    }
}

TEST_F(PowerMenuTest, WithAPowerReadyNextNeverShowsAndLoseItShowsTwoSecondsLater) {
    // A claim taken before bLoseIt was due leaves nothing pending for the next offer.
    NextWinOffers();
    WinBySkip();
    Frames(60);
    Tap("bClaim");
    ASSERT_EQ(game->state(), Game::States::Home);
    NextWinOffers();
    WinBySkip();
    int frames = 0;
    while (!Shown("bLoseIt") && frames < 300) {
        EXPECT_FALSE(Shown("bNext")) << "after " << frames << " frames";
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05);
    EXPECT_FALSE(Shown("bNext"));
    EXPECT_TRUE(Shown("bClaim"));
}

// A boss win keeps the level, so the declined offer comes again: bLoseIt, shown at the last offer,
// must again wait 2 s.
TEST_F(PowerMenuTest, AnOfferRepeatedAfterABossWinShowsLoseItOnlyTwoSecondsLater) {
    NextWinOffers();
    WinBySkip();
    Frames(125);
    ASSERT_TRUE(Shown("bLoseIt"));
    data()->SetBool("BossReady", true);  // the next level is a boss level
    Tap("bLoseIt");
    ASSERT_EQ(game->state(), Game::States::Home);
    ASSERT_TRUE(game->map->IsBossLevel());
    WinBySkip();
    ASSERT_TRUE(Shown("bClaim"));
    int frames = 0;
    while (!Shown("bLoseIt") && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05);
}

TEST_F(PowerMenuTest, AClaimWithoutTheRewardChangesNothingAndWithItUnlocksSavesAndGoesHome) {
    NextWinOffers();
    WinBySkip();
    AdsManager::mode = AdsMode::Skip;  // closed early: no reward
    Tap("bClaim");
    Frames(3);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_FALSE(player()->HaveButton(TypeRemoteButton::Plus));
    EXPECT_TRUE(Shown("bClaim"));

    AdsManager::mode = AdsMode::Instant;
    Tap("bClaim");
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_TRUE(player()->HaveButton(TypeRemoteButton::Plus));
    EXPECT_EQ(engine::Prefs::GetString("BUTTONUNLOCK1"), "14");  // Swap, Power and Plus
    EXPECT_EQ(engine::Prefs::GetInt("LASTINDEXPOWER1", -1), 1);  // Minus is next
}

// Moving the offer on: the table in use is Plus, Minus, One ... Nine, Sound (12 entries).
struct MoveCase {
    const char* name;
    int index;               // stored before the win
    TypeRemoteButton owned;  // owned besides the starting set
    bool claim;              // claim, or decline with bLoseIt
    const char* offered;
    int stored;  // the index saved afterwards
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerMenuMoveTest : public PowerMenuTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(PowerMenuMoveTest, TheOfferMovesToTheNextButtonNotOwned) {
    const MoveCase& c = GetParam();
    if (c.owned != TypeRemoteButton::None) player()->AddButton(c.owned);
    data()->SetIndex(c.index);
    NextWinOffers();
    WinBySkip();
    EXPECT_EQ(OfferedIcon(), c.offered);
    if (c.claim) {
        Tap("bClaim");
    } else {
        Frames(125);
        Tap("bLoseIt");
    }
    ASSERT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(engine::Prefs::GetInt("LASTINDEXPOWER1", -1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerMenuMoveTest,
    testing::Values(MoveCase{"Declined", 0, TypeRemoteButton::None, false, "Plus", 1},
                    MoveCase{"ClaimedNextOwned", 0, TypeRemoteButton::Minus, true, "Plus", 2},
                    // The first button not owned is the one just declined: it is offered again.
                    MoveCase{"DeclinedNextOwned", 0, TypeRemoteButton::Minus, false, "Plus", 0},
                    MoveCase{"ClaimedLastWrapsPastAnOwnedFirst", 11, TypeRemoteButton::Plus, true, "Sound",
                             1},
                    // An index loaded from the store is offered as it is, even an owned button.
                    MoveCase{"StoredIndexOwned", 1, TypeRemoteButton::Minus, false, "Minus", 2}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(PowerMenuTest, DecliningTwiceMovesTheOfferByTwo) {
    for (int stored : {1, 2}) {
        NextWinOffers();
        WinBySkip();
        Frames(125);
        Tap("bLoseIt");
        ASSERT_EQ(game->state(), Game::States::Home);
        EXPECT_EQ(data()->GetIndex(), stored);
    }
}

TEST_F(PowerMenuTest, ClaimingTheLastButtonRetiresThePanelAndLaterWinsShowOnlyNext) {
    for (TypeRemoteButton b : Quovar::AllRemoteButtons())
        if (b != TypeRemoteButton::Sound) player()->AddButton(b);
    data()->SetIndex(11);
    NextWinOffers();
    WinBySkip();
    ASSERT_EQ(OfferedIcon(), "Sound");
    Tap("bClaim");
    Frames(1);
    ASSERT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(win()->powerMenu.get(), nullptr);  // destroyed at the end of the claim's frame

    NextWinOffers();  // an offer would be due: without a panel it is the plain layout
    WinBySkip();
    Frames(180);
    EXPECT_TRUE(Shown("bNext"));
    EXPECT_FALSE(Shown("bLoseIt"));
    EXPECT_FALSE(Shown("PowerMenu"));
}

TEST_F(PowerMenuTest, AStoredIndexOutsideTheTableStartsAgainFromTheFirstEntry) {
    engine::LogCapture log;
    data()->SetIndex(40);
    NextWinOffers();
    WinBySkip();
    EXPECT_EQ(OfferedIcon(), "Plus");
    EXPECT_TRUE(log.Contains("[POWERMENU]"));
}

TEST_F(PowerMenuTest, ThePanelNamesTheOfferedButtonAndSaysWhatItDoesInBothLanguages) {
    using Quovar::GameUtils::Texts;
    EXPECT_EQ(PowerMenu::Prize(TypeRemoteButton::Three), "Black hole: swallows a group of robots");
    WinBySkip();
    ASSERT_TRUE(panel()->tName && panel()->tWhat);
    const auto& table = panel()->Unlocks;
    for (size_t i = 0; i < table.size(); ++i) {
        TypeRemoteButton b = table[i].unlockButton;
        SCOPED_TRACE(Quovar::ToString(b));
        panel()->index = int(i);
        Texts::SetLanguage("en");
        panel()->setSprite();
        std::string english = panel()->tName->text + ": " + panel()->tWhat->text;
        EXPECT_EQ(english, PowerMenu::Prize(b));
        EXPECT_EQ(panel()->tName->text.find("button."), std::string::npos) << "a text, not its key";
        EXPECT_EQ(OfferedIcon(), table[i].sprite->name()) << "the icon beside it";
        Texts::SetLanguage("fr");
        panel()->setSprite();
        EXPECT_NE(panel()->tWhat->text, "");
        EXPECT_NE(panel()->tName->text + ": " + panel()->tWhat->text, english) << "French has its own line";
    }
}

}  // namespace
