// What makes a level unfair, found before anyone plays it (part of `zapper --check-content`):
// - a hostile sound-system robot in a map where addSono is off and the Sound button cannot be owned yet
//   by the level where the map first appears (Sound comes from an addSono map played before, or from
//   the unlock table);
// - fewer power charges than the robots only Power can act on: strays, which only Power recruits;
// - a stray standing out of the aim's reach (35 units) from every step of its map;
// - a Killer volume that is not below an arena floor;
// - a par time (parSeconds, the stars' measure) missing or outside 1-600 s;
// - a first step that a robot crosses, reaching an idle player, sooner than the map's place allows
//   (8 s in the first ten levels, 4 s later), or, in the first ten levels, holds more than two robots;
// - a map without an active step, a step without a robot, and more steps or robots than
//   core/content_limits.h allows.
// It also counts what it read: maps, boss maps, and robots of each kind.
#pragma once

#include <string>
#include <vector>

#include "player/type_remote_button.h"

namespace Quovar {

// Difficulty rises by level: what the first step of an early map may ask of a new player.
constexpr int EARLY_LEVELS = 10;
constexpr int EARLY_FIRST_STEP_ROBOTS = 2;
constexpr float EARLY_IDLE_SECONDS = 8;
constexpr float IDLE_SECONDS = 4;

// The level at which a map template first comes up ("Maps/Map7" at level 8; boss map k after
// 8 (k + 1) normal wins), or 0 for a path that names no map.
int FirstLevelOf(const std::string& mapPath);
// The buttons a player owns when first reaching `level`: the start set, the unlocks offered after
// earlier wins (Scenes/Main's unlock table), and Sound once an earlier map has handed it on (addSono).
// Read from the content files of the current content root.
TypeRemoteButton ButtonsOwnedAtLevel(int level);

struct LevelCensus {
    int maps = 0, bossMaps = 0;
    int hostile = 0, danger = 0, sono = 0, spawner = 0, spider = 0, stray = 0;
    std::string Describe() const;  // "30 maps, 4 boss maps; robots: 120 hostile, ..."
};

// Reads Scenes/Main (the start set and unlock table) and every map under Maps/ and MapsBoss/ of the
// current content root. Needs a World (the content check runs it inside its own). One line a problem.
std::vector<std::string> CheckLevelFairness(LevelCensus& census);

}  // namespace Quovar
