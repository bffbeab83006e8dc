// PortalPower: the hole the Eight button opens under the targeted robot. 0.1 s after the launch every
// foe within reach is frozen out of physics and walking; the target sinks straight down through the
// floor (the fall-out rule removes it), the others fly in a high arc into the hole and are destroyed
// on arrival. The portal closes once the last flight has landed.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace Quovar {

class Enemy;

class PortalPower : public QVBehaviour {
    ENGINE_CLASS(PortalPower, QVBehaviour)

    float _radius = 0;  // reach of the enemy query, engine units (template data)

    // Plays the opening sound and swallows the foes in reach 0.1 s of game time later. `e` is the
    // target: it sinks rather than flies, and only if it is itself a foe in reach.
    void launchPortal(Enemy* e);
    // The robots within _radius of the portal that belong to a step, are hostile and are not already
    // being swallowed by another power, once per collider.
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;

    // Seconds after the launch at which the portal starts closing: after the 1.5 s flights, which it
    // owns, have landed.
    static constexpr float kCloseAfterSeconds = 1.8f;

    static void Describe(engine::ClassBuilder<PortalPower>& c);

private:
    void Swallow(const engine::Ref<Enemy>& target);
    void Close();
};

}  // namespace Quovar
