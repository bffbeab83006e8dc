// LevelProgress: the one path that writes a level's outcome to the progress store. A loss stores
// nothing (the level is played again). A win, played out or skipped through an advert:
//   - the level moves on by one, or, when a boss level was due (StoredKeys::BOSS_READY), the count of
//     boss levels won grows and the boss is no longer due (the level stays);
//   - the level keeps its best stars (StoredKeys::Stars, under the level just won or the boss count);
//   - a normal level counts towards the next boss: after Game::STEP_BEFORE_BOSS + 1 of them a boss
//     level is due and the count starts again.
#pragma once

#include "core/level_stars.h"

namespace Quovar {

class DataManager;

namespace LevelProgress {

enum class LevelEnd { Won, Lost };

// Writes what the end of a level changes in `dm`. `outcome` is the level's (LevelStars::Outcome), or
// null when no map was played: nothing earns stars then. Returns the stars earned (0 for a loss).
int Record(DataManager& dm, LevelEnd end, const LevelOutcome* outcome);

// The best stars stored for a level (0 to 3), as Record keeps them.
int BestStars(const DataManager& dm, int level, bool boss);

}  // namespace LevelProgress
}  // namespace Quovar
