/*
 * Plays the main scene through its in-game, win and lose screens and checks that they agree on
 * which level is being played, and that the row of marks forecasting the boss enlarges the right
 * one. Expected labels are built from the same text table the screens use, so the checks do not
 * depend on the wording. Progress carries over within a test, so the order of wins and state
 * changes matters.
 */
#include "core/data_manager.h"
#include "core/map.h"
#include "enemies/boss_step.h"
#include "engine/ui/text.h"
#include "screens/menu_game.h"
#include "screens/menu_lose.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "services/texts.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::Texts;

namespace {

class LevelNumberTest : public testing_support::MainSceneFixture {
protected:
    std::string Level(int n) { return Texts::Format("level.number", {{"n", std::to_string(n)}}); }
    // Positions of the forecast marks drawn larger than the others.
    std::vector<int> CurrentMarks() {
        std::vector<int> at;
        // The margin over 1 keeps rounding from counting as enlarged. Indexes start at 0, so the
        // second mark gives 1.
        for (auto* mark : InGame()->bossSteps->GetComponentsInChildren<Quovar::BossStep>())
            if (mark->transform()->localScale().x > 1.01f) at.push_back(mark->transform()->GetSiblingIndex());
        return at;
    }
};

TEST_F(LevelNumberTest, EveryScreenOfALevelNamesItAndTheForecastMarksItsPlace) {
    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(InGame()->tLevel->text, Level(1));
    EXPECT_EQ(CurrentMarks(), std::vector<int>{0});

    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    // Still 1 here, although the next tap on play shows level 2.
    EXPECT_EQ(static_cast<Quovar::MenuWin*>(game->menuWin.get())->tLevel->text, Level(1)) << "the level won";

    game->SetState(Game::States::Home);
    Frames(2);
    Tap("bPlay");
    EXPECT_EQ(InGame()->tLevel->text, Level(2));
    EXPECT_EQ(CurrentMarks(), std::vector<int>{1}) << "one level won towards the boss: the second mark";

    game->SetState(Game::States::Lose);
    Frames(2);
    EXPECT_EQ(static_cast<Quovar::MenuLose*>(game->menuLose.get())->tLevel->text, Level(2));
}

TEST_F(LevelNumberTest, ABossLevelSaysBossAndAllSevenLitMarksLeaveNoneCurrent) {
    // Set before play is tapped, so the level opens with seven wins counted; an eighth place would
    // be index 7, past the last mark.
    Quovar::QVBehaviour::DATAMANAGER->SetInt("NextBoss", 7);
    AdsManager::mode = AdsMode::Instant;
    Tap("bPlay");
    EXPECT_TRUE(CurrentMarks().empty());
    Tap("bSkip");
    Frames(2);
    game->SetState(Game::States::Home);  // the eighth win readied the boss
    Frames(2);
    ASSERT_TRUE(game->map->IsBossLevel());
    Tap("bPlay");
    EXPECT_EQ(InGame()->tLevel->text, Texts::Get("level.boss"));
}

}  // namespace
