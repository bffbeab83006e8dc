// Killer: a trigger volume (under an arena, for instance) that removes the robots entering it: hostile
// ones when killEnemy is set, allies when killAlly is set. Other bodies and robots on neither side
// pass. The robot's own destruction handling then updates its step.
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar {

class Killer : public QVBehaviour {
    ENGINE_CLASS(Killer, QVBehaviour)

    bool killEnemy = true;
    bool killAlly = true;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::ClassBuilder<Killer>& c) {
        c.Field("killEnemy", &Killer::killEnemy);
        c.Field("killAlly", &Killer::killAlly);
    }
};

}  // namespace Quovar
