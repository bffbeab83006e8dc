// What makes a level unfair, found before anyone plays it (part of `zapper --check-content`):
// - a hostile sound-system robot in a map where addSono is off and the Sound button cannot be owned yet
//   by the level where the map first appears (Sound comes from an addSono map played before, or from
//   the unlock table);
// - fewer power charges than the robots only Power can act on: strays, which only Power recruits;
// - a stray standing out of the aim's reach (35 units) from every step of its map;
// - a Killer volume that is not below an arena floor.
// It also counts what it read: maps, boss maps, and robots of each kind.
#pragma once

#include <string>
#include <vector>

namespace Quovar {

struct LevelCensus {
    int maps = 0, bossMaps = 0;
    int hostile = 0, danger = 0, sono = 0, spawner = 0, spider = 0, stray = 0;
    std::string Describe() const;  // "30 maps, 4 boss maps; robots: 120 hostile, ..."
};

// Reads Scenes/Main (the start set and unlock table) and every map under Maps/ and MapsBoss/ of the
// current content root. Needs a World (the content check runs it inside its own). One line a problem.
std::vector<std::string> CheckLevelFairness(LevelCensus& census);

}  // namespace Quovar
