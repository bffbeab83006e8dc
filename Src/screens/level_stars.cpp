/*
 * Rates a won level by its time and keeps the best rating. Started stamps one shared clock with
 * the map and the game time; Outcome reads that clock at the win, StarsFor turns the result into
 * stars and Keep stores the higher of old and new. Started must therefore run for a map before its
 * Outcome can count as timed.
 */
#include "screens/level_stars.h"

#include <algorithm>

#include "core/data_manager.h"
#include "core/map.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"

namespace Quovar::LevelStars {

namespace {
struct Clock {
    // Only compared with the address of the map asked about, never dereferenced here.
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
    // The floor of one step keeps the par above zero: a map with no steps gets 10 s, one with four
    // gets 40 s.
    return o.boss ? BOSS_PAR_SECONDS : PAR_SECONDS_PER_STEP * float(std::max(o.steps, 1));
}

float ThreeStarSeconds(const LevelOutcome& o) {
    return ParSeconds(o) * THREE_STAR_SHARE;
}

int StarsFor(const LevelOutcome& o) {
    if (o.skipped) return 1;
    int stars = 1;
    if (o.timed && o.seconds <= ParSeconds(o)) ++stars;
    if (o.timed && o.seconds <= ThreeStarSeconds(o)) ++stars;
    return stars;
}

void Started(const Map* map) {
    Clock& c = TheClock();
    c.map = map;
    c.start = engine::Time::time();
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
    o.timed = c.map == &map;
    // The 0 of an untimed level would beat any par, so StarsFor tests timed before it compares
    // seconds.
    o.seconds = o.timed ? engine::Time::time() - c.start : 0;
    o.parSeconds = map.parSeconds;
    return o;
}

std::string StoreKey(int level, bool boss) {
    return (boss ? "STARS_BOSS" : "STARS_") + std::to_string(level);
}

int Stored(const std::string& key) {
    DataManager* dm = QVBehaviour::DATAMANAGER.get();
    // 0 stands both for no result yet and for no data manager; the clamp keeps odd stored values
    // within 0 to 3.
    return dm ? std::clamp(dm->GetInt(key, 0), 0, 3) : 0;
}

int Keep(const std::string& key, int stars) {
    DataManager* dm = QVBehaviour::DATAMANAGER.get();
    if (!dm) return stars;
    int best = std::max(Stored(key), stars);
    dm->SetInt(key, best);
    return best;
}

}  // namespace Quovar::LevelStars
