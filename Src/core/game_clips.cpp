/*
 * Turns a GameClip into the clip names it stands for, through a table indexed by the enum value.
 * ClipName gives one name to play and AllGameClipNames expands every row into the full list; both
 * read a range of 0 and 0 as a single clip, so a change to that convention must reach both.
 */
#include "core/game_clips.h"

#include <algorithm>

#include "engine/base/random.h"

namespace Quovar {
namespace {

// Rows are found by position and must keep the enum's order; the assert below compares only the
// counts.
constexpr GameClipDef kClips[] = {
    {"Win"},
    {"Lose"},
    {"PushOnOff"},
    {"Grow"},
    {"Shrink"},
    {"AttackMan", 1, 5},
    {"ElectrikCharge"},
    {"RythmDrums"},
    {"RobotHappy"},
    {"RobotStun"},
    {"RobotKiller"},
    {"TvGreyness"},
    {"SwitchOffTv1"},
    {"Punch", 1, 3},
    {"DeathRobot", 1, 8},
    {"DeathRobot", 1, 12},
    {"DeathRobot3"},
    {"WhooshWind"},
    {"Flyloop"},
    {"Explosion"},
    {"CreateHole"},
    {"Footstep_Wood", 1, 4},
    {"Footstep_Spider", 1, 4},
    {"OpenDoorFreezer"},
    {"CloseDoorFreezer"},
    {"Blackhole"},
    {"Woosh"},
    {"HowlingWind"},
    {"LaserSatellite"},
    {"MeteorExplosion"},
    {"Cat", 1, 5},
    {"FightCartoon", 1, 2},
    {"IceExplosion"},
    {"DiscoSound", 1, 3},
};
static_assert(std::size(kClips) == size_t(GameClip::Count), "one row per GameClip");

}  // namespace

const GameClipDef& DefOf(GameClip clip) {
    return kClips[size_t(clip)];
}

std::string ClipName(GameClip clip) {
    const GameClipDef& d = DefOf(clip);
    if (d.first == 0 && d.last == 0) return d.name;
    // Range leaves out its upper bound, hence last + 1: Punch draws from Range(1, 4) and gives 1,
    // 2 or 3.
    return d.name + std::to_string(engine::Random::Range(d.first, d.last + 1));
}

std::vector<std::string> AllGameClipNames() {
    std::vector<std::string> names;
    for (const GameClipDef& d : kClips) {
        if (d.first == 0 && d.last == 0) {
            names.push_back(d.name);
            continue;
        }
        for (int i = d.first; i <= d.last; ++i)
            names.push_back(d.name + std::to_string(i));
    }
    std::sort(names.begin(), names.end());
    // The two DeathRobot families share 1 to 8. unique drops only neighbouring repeats, so the
    // sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace Quovar
