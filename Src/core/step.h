// Step: one place of a map where the player's character stands while a group of robots holds it.
// The step ends when none of its listed robots is hostile; the map then moves on to the next, 1 s
// later. While a hostile noisy robot stands in the current step the drum loop plays.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace Quovar {

class Enemy;
class Map;

class Step : public QVBehaviour {
    ENGINE_CLASS(Step, QVBehaviour)

    std::vector<engine::Ref<Enemy>> enemies;  // its robots; spawned ones are appended
    float jumpPower = 4;                      // height of each arc of the jump into this step, engine units
    float jumpDuration = 2;                   // seconds of game time
    int jumpNb = 1;                           // number of arcs

    // Jumps the character to the map's current step; when it lands, wakes this step's robots in list
    // order and checks the drum loop.
    void Activation();
    // Whether its robots have been woken (the character has landed and no teaching holds them): before
    // that, the step's start is a quiet moment for announcements.
    bool awake() const { return _awake; }
    // Ends this step when it is the current one, the map has no boss and no listed robot is hostile.
    // Checks the drum loop first in every case. Called on every state change, switch-off and
    // destruction of a listed robot during play.
    void CheckEndStep();
    // Plays "RythmDrums" looped while a listed robot of the current step is noisy and hostile,
    // otherwise pauses it. Nothing without a current step.
    void CheckSono();
    // Clears isEnemy and canSwap of every listed robot, moves the map's index on and calls the map's
    // NextStep by name 1 s later.
    void EndStep();

    // While set, a landing leaves the step's robots asleep until ReleaseHeld: the first level's
    // teaching keeps them waiting until a new player has been shown how to switch one off.
    static inline bool holdRobots = false;
    // Wakes the robots of the held landing, if its step is still the current one.
    static void ReleaseHeld();
    static void ResetClassState();

    // First frame (all steps of a map, at its creation): lists the active robots below, gives them
    // this step and their first state (danger when dangerBase, otherwise hostile).
    void Start() override;
    // Stops the drums it plays.
    void OnDestroy() override;

    static void Describe(engine::ClassBuilder<Step>& c);

private:
    void WakeEnemies();
    static inline engine::Ref<Step> _held;
    bool _awake = false;
};

}  // namespace Quovar
