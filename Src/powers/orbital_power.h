// OrbitalPower: the strike the Five button calls from the sky. A beam locks onto the targeted robot and
// follows it for 2 s of game time; then the strike lands where the target is: the target is destroyed
// and every other robot of a step within reach is blown away. The object stays afterwards (it goes
// with the map), no longer following anything.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace Quovar {

class Enemy;

class OrbitalPower : public QVBehaviour {
    ENGINE_CLASS(OrbitalPower, QVBehaviour)

    engine::Ref<engine::ParticleSystem> _orbitalStrike;  // the targeting beam, played at the launch
    engine::Ref<engine::ParticleSystem> _nuke;           // the impact, played when the strike lands
    float _radius = 0;                                   // reach of the query and of the blast, engine units
    engine::Ref<Enemy> _target;  // followed; none before the launch and once the strike destroyed it

    // The strike ends in the blast of powers/blast_within_reach.h.
    static constexpr float kStrikeDelaySeconds = 2;

    // Starts the beam on `e` and schedules the strike 2 s of game time later.
    void LaunchOrbitalPower(Enemy* e);
    // The robots within _radius of the object that belong to a step, once per collider.
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;

    // After every update: stands on the target while it exists.
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<OrbitalPower>& c);

private:
    void Strike(const engine::Ref<Enemy>& launched);
};

}  // namespace Quovar
