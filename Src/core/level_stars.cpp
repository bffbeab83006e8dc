/*
 * Times the level being played and turns the result into stars. Started stores the map and the
 * game time, Skipped marks the run, and Outcome combines both with the map's own data for StarsFor
 * to judge.
 */
#include "core/level_stars.h"

#include <algorithm>

#include "core/map.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"

namespace Quovar::LevelStars {

namespace {
struct Clock {
    const Map* map = nullptr;
    float start = 0;
    bool skipped = false;
};
Clock& TheClock() {
    static Clock clock;
    return clock;
}
[[maybe_unused]] const bool resetClock = engine::OnResetClassState(+[] { TheClock() = Clock{}; });
}  // namespace

float ParSeconds(const LevelOutcome& o) {
    if (o.parSeconds > 0) return o.parSeconds;
    return o.boss ? BOSS_PAR_SECONDS : PAR_SECONDS_PER_STEP * float(std::max(o.steps, 1));
}

float ThreeStarSeconds(const LevelOutcome& o) {
    return ParSeconds(o) * THREE_STAR_SHARE;
}

int StarsFor(const LevelOutcome& o) {
    if (o.skipped) return 0;  // not played out: nothing earned, the best stored result stays
    // Four steps without a par give 40 s, and 30 s for the third star: 25 s earns three, 35 s two,
    // 41 s one.
    int stars = 1;
    if (o.timed && o.seconds <= ParSeconds(o)) ++stars;
    if (o.timed && o.seconds <= ThreeStarSeconds(o)) ++stars;
    return stars;
}

void Started(const Map* map) {
    Clock& c = TheClock();
    c.map = map;
    c.start = engine::Time::time();
    // Cleared here so that a skip does not carry over to the next level.
    c.skipped = false;
}

void Skipped() {
    TheClock().skipped = true;
}

LevelOutcome Outcome(const Map& map) {
    const Clock& c = TheClock();
    LevelOutcome o;
    o.boss = map.IsBossLevel();
    o.steps = int(map.steps.size());
    o.skipped = c.skipped;
    // The stored pointer is only compared. Without a match seconds stays 0, which would pass both
    // time limits if timed were not tested first.
    o.timed = c.map == &map;
    o.seconds = o.timed ? engine::Time::time() - c.start : 0;
    o.parSeconds = map.parSeconds;
    return o;
}

}  // namespace Quovar::LevelStars
