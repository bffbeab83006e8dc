// Every sound clip the game plays, in one table: the calls name a row, never a bare string, so the
// list of clip names the content check compares with the Sounds folder is the list the code uses.
// A family is a base name followed by a whole number drawn from `first` to `last` ("Punch" 1..3);
// a single clip has no range and plays its name as it stands.
#pragma once

#include <string>
#include <vector>

namespace Quovar {

enum class GameClip {
    Win,
    Lose,
    PushOnOff,
    Grow,
    Shrink,
    AttackMan,
    ElectrikCharge,
    RythmDrums,
    RobotHappy,
    RobotStun,
    RobotKiller,
    TvGreyness,
    SwitchOffTv,
    Punch,
    DeathRobot,         // a robot beaten or blown up: 1..8
    DeathRobotInFight,  // a robot lost in the cat fight: 1..12
    DeathRobotBoss,     // the boss's own death
    WhooshWind,
    Flyloop,
    Explosion,
    CreateHole,
    FootstepWood,
    FootstepSpider,
    OpenDoorFreezer,
    CloseDoorFreezer,
    Blackhole,
    Woosh,
    HowlingWind,
    LaserSatellite,
    MeteorExplosion,
    Cat,
    FightCartoon,
    IceExplosion,
    DiscoSound,
    Count
};

struct GameClipDef {
    const char* name;  // the clip, or the family's base name
    int first = 0;     // the family's range, both included; 0 and 0 for a single clip
    int last = 0;
};

const GameClipDef& DefOf(GameClip clip);
// The clip name to request: a single clip's name, or a family member drawn at random.
std::string ClipName(GameClip clip);
// Every clip name a row can produce, sorted, without repeats.
std::vector<std::string> AllGameClipNames();

}  // namespace Quovar
