#include <algorithm>

#include "core/map.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "screens/menu_game.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using Quovar::Enemy;
using States = Quovar::Game::States;

namespace {

// The shipped boss level, played: the robots' and the boss's clips find every operation they call,
// and an ally's blows reach the boss and its bar.
class BossLevelTest : public testing_support::MainSceneFixture {
protected:
    BossLevelTest() { engine::Prefs::SetInt("BossReady1", 1); }
    engine::LogCapture log;
};

TEST_F(BossLevelTest, AnAllyWithNoRobotLeftInItsListStrikesTheBossDown) {
    Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::Instant;
    ASSERT_TRUE(game->map && game->map->boss);
    Tap("bPlay");
    ASSERT_EQ(game->state(), States::Playing);
    Frames(130);  // landed: the robots walk
    Quovar::Step* step = game->map->currentStep();
    ASSERT_NE(step, nullptr);
    ASSERT_GE(step->enemies.size(), 2u);
    std::vector<engine::Ref<Enemy>> robots = step->enemies;
    robots[0]->StateAlly();
    for (size_t i = 1; i < robots.size(); ++i)
        robots[i]->StateStun();  // out of the list, harmless
    ASSERT_TRUE(step->enemies.empty());
    Quovar::Boss* boss = game->map->boss.get();
    auto* bar = static_cast<Quovar::MenuGame*>(game->menuGame.get())->bossFillBar.get();
    const float full = boss->hpMax();
    for (int i = 0; i < 60 * 15 && boss->hp == full; ++i)
        Frames(1);
    ASSERT_LT(boss->hp, full);
    EXPECT_FLOAT_EQ(bar->fillAmount, boss->hp / full);
    Frames(60);  // the boss's hit clip plays its door sounds
    std::vector<engine::Json> sounds = engine::Trace::Values("sound", "name");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "OpenDoorFreezer"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "CloseDoorFreezer"), sounds.end());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(game->state(), States::Playing);
}

}  // namespace
