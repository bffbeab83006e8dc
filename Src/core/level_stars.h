// LevelStars: up to three stars for a won level, from how fast it went. A win earns one; finishing
// within the map's par time (the bot's median win there, so a median run earns two) earns the second;
// finishing within three quarters of it earns the third. A level skipped through an advert earns none.
// The best result of each level is kept in the progress store (StoredKeys::Stars, written by
// LevelProgress); the level report to the publisher layer does not carry it.
#pragma once

namespace Quovar {

class Map;

struct LevelOutcome {
    bool skipped = false;  // won through a rewarded advert, not played out
    float seconds = 0;     // game time from the start of play to the win (adverts stop game time)
    float parSeconds = 0;  // the map's; 0 when it has none (the content check reports that)
    int steps = 1;         // steps of the map: the fallback par without one
    bool boss = false;
    bool timed = true;  // false when no clock ran for the map: an unknown time earns no time star
};

namespace LevelStars {

constexpr float PAR_SECONDS_PER_STEP = 10;  // a map without a par: a jump and its landing take 3 s of it
constexpr float BOSS_PAR_SECONDS = 60;
constexpr float THREE_STAR_SHARE = 0.75f;  // of the par: a run better than the bot's usual one

int StarsFor(const LevelOutcome& outcome);
float ParSeconds(const LevelOutcome& outcome);
// The time under which a win earns the third star.
float ThreeStarSeconds(const LevelOutcome& outcome);

// The clock and the skip of the level being played: Started when play of a map begins, Skipped when a
// rewarded advert wins it.
void Started(const Map* map);
void Skipped();
// The outcome of the level just won on `map` (the current one), from the clock.
LevelOutcome Outcome(const Map& map);

}  // namespace LevelStars
}  // namespace Quovar
