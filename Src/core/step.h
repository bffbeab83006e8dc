// Step: one place of a map where the player's character stands while a group of robots holds it.
// The step ends when none of its robots is hostile; the map then moves on to the next.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace Quovar {

class Enemy;

class Step : public QVBehaviour {
    ENGINE_CLASS(Step, QVBehaviour)

    std::vector<engine::Ref<Enemy>> enemies;
    float jumpPower = 4;     // height of each arc of the jump into this step, engine units
    float jumpDuration = 2;  // seconds of game time
    int jumpNb = 1;          // number of arcs

    static void Describe(engine::ClassBuilder<Step>& c) {
        c.Field("jumpPower", &Step::jumpPower);
        c.Field("jumpDuration", &Step::jumpDuration);
        c.Field("jumpNb", &Step::jumpNb);
    }
};

}  // namespace Quovar
