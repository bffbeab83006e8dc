#include "core/level_stars.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "services/texts.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::LevelOutcome;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::Texts;
namespace LevelStars = Quovar::LevelStars;

namespace {

TEST(LevelStarsTable, OutcomesGiveTheirStars) {
    struct Case {
        const char* what;
        LevelOutcome outcome;
        int stars;
    };
    // {skipped, seconds, par, steps, boss, timed}. A par of 20 s: the third star within 15 s.
    const Case cases[] = {
        {"the bot's median time: two", {false, 20, 20, 3, false}, 2},
        {"a second over par: one", {false, 21, 20, 3, false}, 1},
        {"a quarter under par: three", {false, 15, 20, 3, false}, 3},
        {"just over three quarters: two", {false, 15.5f, 20, 3, false}, 2},
        {"skipped through an advert, however quick", {true, 1, 20, 3, false}, 0},
        {"no clock ran: no time star", {false, 0, 20, 3, false, false}, 1},
        {"a boss map's own par", {false, 40, 45, 1, true}, 2},
        {"without a par, 10 s a step: 3 steps, 22 s is three", {false, 22, 0, 3, false}, 3},
        {"without a par, a boss has 60 s", {false, 59, 0, 1, true}, 2},
        {"without a par, a map without steps counts as one", {false, 9, 0, 0, false}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelStars::StarsFor(c.outcome), c.stars) << c.what;
}

class LevelStarsTest : public testing_support::MainSceneFixture {
protected:
    Quovar::MenuWin* win() { return static_cast<Quovar::MenuWin*>(game->menuWin.get()); }
    Quovar::DataManager* data() { return Quovar::QVBehaviour::DATAMANAGER.get(); }
    int Lit() {
        int lit = 0;
        for (auto& star : win()->stars)
            lit += star->color.a > 0.9f;
        return lit;
    }
};

TEST_F(LevelStarsTest, TheWinScreenLightsTheStarsEarnedAndTheStoreKeepsEachLevelsBest) {
    AdsManager::mode = AdsMode::Instant;
    ASSERT_GT(game->map->parSeconds, 4) << "the shipped map has a par";
    Tap("bPlay");
    Frames(60);  // a second of play: well under three quarters of the par
    game->SetState(Game::States::Win);
    Frames(2);
    ASSERT_EQ(win()->stars.size(), 3u);
    EXPECT_EQ(win()->starsShown(), 3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(data()->GetInt("STARS_1"), 3);
    // The first win says what each star is for, with the map's own par, in the cheer's place.
    ASSERT_TRUE(win()->tStarsWhy && win()->tMessage);
    EXPECT_TRUE(win()->tStarsWhy->gameObject()->activeSelf());
    EXPECT_FALSE(win()->tMessage->gameObject()->activeSelf());
    const int par = int(std::lround(game->map->parSeconds));
    const int fast = int(std::lround(game->map->parSeconds * 0.75f));
    EXPECT_EQ(win()->tStarsWhy->text, "1 star: cleared · 2: within " + std::to_string(par) +
                                          " s · 3: within " + std::to_string(fast) + " s");

    // Level 2 skipped through the in-game advert: no star, and level 1 keeps its three.
    game->SetState(Game::States::Home);
    Frames(2);
    Tap("bPlay");
    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(win()->starsShown(), 0);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(data()->GetInt("STARS_2"), 0);
    EXPECT_FALSE(win()->tStarsWhy->gameObject()->activeSelf()) << "explained once";
    EXPECT_TRUE(win()->tMessage->gameObject()->activeSelf());
    EXPECT_EQ(data()->GetInt("STARS_1"), 3);
    // Replays keeping the best, and the rest of what a win writes: level_progress_test.
}

// A level won through a rewarded advert, from the in-game skip or from the lose screen, was not played
// out: the win screen says it was skipped and lights no star, the level keeps its best, and the next
// level played out is cleared again.
TEST_F(LevelStarsTest, ASkippedLevelSaysItWasSkippedAndEarnsNoStar) {
    AdsManager::mode = AdsMode::Instant;
    ASSERT_EQ(win()->tTitles.size(), 2u);
    auto title = [&] { return win()->tTitles[1]->text; };
    auto message = [&] { return win()->tMessage->text; };
    data()->SetInt("STARS_2", 2);  // level 2 once played out with two stars
    data()->SetInt(Quovar::StoredKeys::LEVEL, 2);
    game->SetState(Game::States::Home);
    Frames(2);
    struct Case {
        const char* how;
        bool lostFirst;
    };
    for (const Case& c : {Case{"the in-game skip", false}, Case{"the lose screen's skip", true}}) {
        SCOPED_TRACE(c.how);
        int level = data()->GetLevel();
        Tap("bPlay");
        ASSERT_EQ(game->state(), Game::States::Playing);
        if (c.lostFirst) {
            game->Lose();
            Frames(2);
            ASSERT_EQ(game->state(), Game::States::Lose);
        }
        Tap("bSkip");
        Frames(2);
        ASSERT_EQ(game->state(), Game::States::Win);
        EXPECT_EQ(data()->GetLevel(), level + 1) << "a skip still counts as won";
        EXPECT_EQ(win()->starsShown(), 0);
        EXPECT_EQ(Lit(), 0);
        EXPECT_EQ(title(), Texts::Get("win.skipped.title"));
        EXPECT_EQ(message(), Texts::Get("win.skipped.message"));
        EXPECT_NE(title(), Texts::Get("win.title"));
        game->SetState(Game::States::Home);
        Frames(2);
    }
    EXPECT_EQ(data()->GetInt("STARS_2"), 2) << "the best played result stays";
    EXPECT_EQ(data()->GetInt("STARS_3"), 0);

    Tap("bPlay");
    Frames(60);
    game->SetState(Game::States::Win);
    Frames(2);
    EXPECT_EQ(title(), Texts::Get("win.title"));
    EXPECT_EQ(message(), Texts::Get("win.message"));
    EXPECT_GT(win()->starsShown(), 0);
}

TEST_F(LevelStarsTest, OnlyAMapWhoseClockRanHasAKnownTime) {
    EXPECT_FALSE(LevelStars::Outcome(*game->map).timed) << "no play yet";
    Tap("bPlay");
    Frames(30);
    LevelOutcome played = LevelStars::Outcome(*game->map);
    EXPECT_TRUE(played.timed);
    EXPECT_NEAR(played.seconds, 0.5f, 0.05f);
}

}  // namespace
