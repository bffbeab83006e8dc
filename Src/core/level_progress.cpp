#include "core/level_progress.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/stored_keys.h"

namespace Quovar::LevelProgress {

namespace {

// A normal win counts towards the next boss level; the win past the forecast's marks makes it due.
void CountTowardsTheBoss(DataManager& dm) {
    int next = dm.GetInt(StoredKeys::NEXT_BOSS) + 1;
    if (next > Game::STEP_BEFORE_BOSS) {
        dm.SetBool(StoredKeys::BOSS_READY, true);
        next = 0;
    }
    dm.SetInt(StoredKeys::NEXT_BOSS, next);
}

}  // namespace

int BestStars(const DataManager& dm, int level, bool boss) {
    return std::clamp(dm.GetInt(StoredKeys::Stars(level, boss), 0), 0, 3);
}

int Record(DataManager& dm, LevelEnd end, const LevelOutcome* outcome) {
    if (end == LevelEnd::Lost) return 0;
    dm.NextLevel();
    int stars = 0;
    if (outcome) {
        stars = LevelStars::StarsFor(*outcome);
        // The saved level has already moved past a won normal level; a boss win has raised the boss count.
        const int number = outcome->boss ? dm.GetInt(StoredKeys::LEVEL_BOSS) : dm.GetLevel() - 1;
        dm.SetInt(StoredKeys::Stars(number, outcome->boss),
                  std::max(BestStars(dm, number, outcome->boss), stars));
    }
    if (!outcome || !outcome->boss) CountTowardsTheBoss(dm);
    return stars;
}

}  // namespace Quovar::LevelProgress
