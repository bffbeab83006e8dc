// Spawner: sits on a robot (or the boss) and, once play starts, periodically throws new robots into the
// current step. Each newcomer appears a tenth of its size 4 units above the spawner, jumps in 1 s to a
// random landing point near it while growing to full size in 1.5 s, and then walks at the player as a
// hostile robot of the step. A spawner robot produces only while it is hostile, its step is the current
// one and the level is being played; a spawner on a boss while the boss exists and a step is current.
//
// Newcomers are named after their template with "#n" appended (n counts every newcomer of the run), so
// scripts and dumps can tell them apart.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"
#include "engine/math/vector.h"

namespace engine {
class Animator;
}

namespace Quovar {

class Enemy;

class Spawner : public QVBehaviour {
    ENGINE_CLASS(Spawner, QVBehaviour)

    std::vector<engine::Ref<Enemy>> enemiesToSpawn;  // robot templates to choose from, uniformly
    float spawnDelay = 0;                            // seconds of game time between attempts
    float firstSpawn = 0;                            // seconds of game time before the first attempt
    bool hardSpawner = false;                        // newcomers start in danger instead of hostile
    engine::Ref<engine::GameObject> fxSpawn;         // charge effect shown while a newcomer arrives
    bool animSpawn = false;                          // play the "Spawn" trigger instead of stopping the walk
    bool spawnFront = false;                         // land in front (towards -Z) instead of behind

    // One attempt (invoked by name, repeatedly): the charge sound always; then, when the conditions
    // hold, one newcomer.
    void Spawn();

    // The landing point of the latest newcomer.
    engine::Vector3 spawnPos() const { return _spawnPos; }

    // First enable: remembers the robot and controller of this object and arms on the next Playing.
    void Start() override;

    static void Describe(engine::ClassBuilder<Spawner>& c);
    static void ResetClassState() { _spawned = 0; }

private:
    bool MayProduce() const;

    engine::Ref<Enemy> _enemy;
    engine::Ref<engine::Animator> _animator;
    engine::Vector3 _spawnPos;
    static inline int _spawned = 0;  // newcomers so far, for their names
};

}  // namespace Quovar
