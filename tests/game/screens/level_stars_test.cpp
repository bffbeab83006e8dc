/*
 * Checks how a finished level is rated from one to three stars, first by rating outcomes directly
 * and then in the running main scene. The scene tests play or skip a level and compare the number
 * the win screen reports, the stars it draws and the result saved per level. Checks within a test
 * build on what its earlier wins saved.
 */
#include "screens/level_stars.h"

#include "core/data_manager.h"
#include "core/map.h"
#include "engine/ui/image.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::LevelOutcome;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
namespace LevelStars = Quovar::LevelStars;

namespace {

// The rows agree with one star for finishing, one for a charge left and one for keeping within
// par, with half the par worth two. At 31 s with a charge left that is 1 + 1 = 2; at 15 s with
// none left, 1 + 2 = 3.
TEST(LevelStarsTable, OutcomesGiveOneToThreeStars) {
    struct Case {
        const char* what;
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
        {"skipped through an advert, however quick", {true, 6, 1, 3, false}, 1},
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
    // Counts the stars as drawn, by their opacity, so a star that is present but faded does not
    // count. This can disagree with starsShown(), which is why both are checked.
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
    game->SetState(Game::States::Win);
    Frames(2);
    ASSERT_EQ(win()->stars.size(), 3u);
    EXPECT_EQ(win()->starsShown(), 3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(data()->GetInt("STARS_1"), 3);

    // Level 2 skipped through the in-game advert: one star, and level 1 keeps its three.
    game->SetState(Game::States::Home);
    Frames(2);
    Tap("bPlay");
    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(win()->starsShown(), 1);
    EXPECT_EQ(Lit(), 1);
    EXPECT_EQ(data()->GetInt("STARS_2"), 1);
    EXPECT_EQ(data()->GetInt("STARS_1"), 3);
    // Keep returns the best after the call: 1 against a stored 3 gives 3, while 2 against the
    // stored 1 below gives 2.
    EXPECT_EQ(LevelStars::Keep("STARS_1", 1), 3) << "a worse replay keeps the best";
    EXPECT_EQ(LevelStars::Keep("STARS_2", 2), 2);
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
