// LevelStars: one to three stars for a won level, from how it went. A win earns one; finishing within
// the level's par time earns the second; a charge of the Power button to spare, or finishing within half
// the par, earns the third. A level skipped through an advert earns none. The best result of each level
// is kept in the progress store ("STARS_" + the level number, "STARS_BOSS" + the boss count for a boss
// level); the level report to the publisher layer does not carry it.
#pragma once

#include <string>

namespace Quovar {

class Map;

struct LevelOutcome {
    bool skipped = false;  // won through a rewarded advert, not played out
    int chargesLeft = 0;
    float seconds = 0;  // game time from the start of play to the win (adverts stop game time)
    int steps = 1;      // steps of the map; a boss level has its own par
    bool boss = false;
    bool timed = true;  // false when no clock ran for the map: an unknown time earns no time star
};

namespace LevelStars {

constexpr float PAR_SECONDS_PER_STEP = 10;  // a jump and its landing take 3 s of it
constexpr float BOSS_PAR_SECONDS = 60;

int StarsFor(const LevelOutcome& outcome);
float ParSeconds(const LevelOutcome& outcome);

// The clock and the skip of the level being played: Started when play of a map begins, Skipped when a
// rewarded advert wins it.
void Started(const Map* map);
void Skipped();
// The outcome of the level just won on `map` (the current one), from the clock and the player's charges.
LevelOutcome Outcome(const Map& map);

// The store key of a level's best stars: "STARS_7", or "STARS_BOSS2" for the second boss.
std::string StoreKey(int level, bool boss);
// Keeps the better of the stored and the new result; returns the stored best.
int Keep(const std::string& key, int stars);
int Stored(const std::string& key);

}  // namespace LevelStars
}  // namespace Quovar
