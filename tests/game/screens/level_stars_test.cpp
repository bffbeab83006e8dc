/*
 * Checks how a won level is rated, first as plain arithmetic and then on the running game. The
 * table test hands outcomes straight to the rating function and needs no scene. The fixture tests
 * play, skip or lose levels in the main scene, then compare the win screen's stars and texts with
 * the best results kept in the store under one key per level. The store carries over from step to
 * step within a test, so the order of wins decides which key each check reads.
 */
#include "screens/level_stars.h"

#include "core/data_manager.h"
#include "core/map.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "services/localized_text.h"
#include "services/texts.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::LevelOutcome;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::Texts;
namespace LevelStars = Quovar::LevelStars;

namespace {

// The rows fit a sum: one star for winning, one for finishing within par, and one for a charge
// left or a time within half of par. With three steps, 29 s and no charge gives 1 + 1 = 2, while
// 15 s gives 3. A skip gives 0 whatever the rest says.
TEST(LevelStarsTable, OutcomesGiveTheirStars) {
    struct Case {
        const char* what;
        // Filled in the order skipped, charges left, seconds, steps, boss, clock ran. Rows without
        // the last value still earn stars for time, so it must default to true; with it false, 0
        // seconds does not count as quick.
        LevelOutcome outcome;
        int stars;
    };
    // Three steps: a par of 30 s, half of it 15 s.
    const Case cases[] = {
        {"quick with charges to spare", {false, 2, 20, 3, false}, 3},
        {"within par, a charge left", {false, 1, 30, 3, false}, 3},
        {"within par, every charge spent", {false, 0, 29, 3, false}, 2},
        {"within half the par, every charge spent", {false, 0, 15, 3, false}, 3},
        {"slow, a charge left", {false, 1, 31, 3, false}, 2},
        {"slow, every charge spent", {false, 0, 90, 3, false}, 1},
        {"skipped through an advert, however quick", {true, 6, 1, 3, false}, 0},
        {"one step: a par of 10 s", {false, 0, 11, 1, false}, 1},
        {"a map without steps counts as one", {false, 0, 9, 0, false}, 2},
        {"a boss within its 60 s", {false, 0, 59, 0, true}, 2},
        {"a boss beaten in 25 s", {false, 0, 25, 0, true}, 3},
        {"a boss after 61 s, a charge left", {false, 1, 61, 0, true}, 2},
        {"no clock ran, every charge spent", {false, 0, 0, 3, false, false}, 1},
        {"no clock ran, a charge left", {false, 1, 0, 3, false, false}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelStars::StarsFor(c.outcome), c.stars) << c.what;
}

class LevelStarsTest : public testing_support::MainSceneFixture {
protected:
    Quovar::MenuWin* win() { return static_cast<Quovar::MenuWin*>(game->menuWin.get()); }
    Quovar::DataManager* data() { return Quovar::QVBehaviour::DATAMANAGER.get(); }
    // Counts from the images' alpha, apart from starsShown(), so a right number with wrongly drawn
    // stars still fails.
    int Lit() {
        int lit = 0;
        for (auto& star : win()->stars)
            lit += star->color.a > 0.9f;
        return lit;
    }
};

TEST_F(LevelStarsTest, TheWinScreenLightsTheStarsEarnedAndTheStoreKeepsEachLevelsBest) {
    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    Frames(60);  // a second of play, every charge left
    // Set directly rather than through the skip button, so the level counts as played out.
    game->SetState(Game::States::Win);
    Frames(2);
    ASSERT_EQ(win()->stars.size(), 3u);
    EXPECT_EQ(win()->starsShown(), 3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(data()->GetInt("STARS_1"), 3);

    // Keep returns the best after the call: 3 is stored, so 1 leaves it at 3. Nothing is stored
    // for level 2 yet, so 2 is taken as it is.
    EXPECT_EQ(LevelStars::Keep("STARS_1", 1), 3) << "a worse replay keeps the best";
    EXPECT_EQ(LevelStars::Keep("STARS_2", 2), 2);
}

// A level won through a rewarded advert, from the in-game skip or from the lose screen, was not played
// out: the win screen says it was skipped and lights no star, the level keeps its best, and the next
// level played out is cleared again.
TEST_F(LevelStarsTest, ASkippedLevelSaysItWasSkippedAndEarnsNoStar) {
    AdsManager::mode = AdsMode::Instant;
    ASSERT_EQ(win()->tTitles.size(), 2u);
    // Read afresh at each call, because the same two text objects serve both the skipped and the
    // played win.
    auto title = [&] { return win()->tTitles[1]->GetComponent<engine::Text>()->text; };
    auto message = [&] { return win()->tMessage->GetComponent<engine::Text>()->text; };
    data()->SetInt("STARS_2", 2);  // level 2 once played out with two stars
    // The first case then skips level 2, which has a best to lose, and the second skips level 3,
    // which has none.
    data()->SetInt(Quovar::DataManager::LEVEL, 2);
    game->SetState(Game::States::Home);
    Frames(2);
    struct Case {
        const char* how;
        bool lostFirst;
    };
    for (const Case& c : {Case{"the in-game skip", false}, Case{"the lose screen's skip", true}}) {
        SCOPED_TRACE(c.how);
        // Taken before playing, since the win itself moves the level on.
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
        // Guards against both keys holding the same text, which would let the title check above
        // pass for a plain win.
        EXPECT_NE(title(), Texts::Get("win.title"));
        game->SetState(Game::States::Home);
        Frames(2);
    }
    EXPECT_EQ(data()->GetInt("STARS_2"), 2) << "the best played result stays";
    EXPECT_EQ(data()->GetInt("STARS_3"), 0);

    // Level 4 is played out here, after two skips, to show that neither the skipped mark nor its
    // texts linger.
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
    // 30 frames at 60 a second make 0.5 s; the tolerance allows three frames either way.
    EXPECT_NEAR(played.seconds, 0.5f, 0.05f);
}

}  // namespace
