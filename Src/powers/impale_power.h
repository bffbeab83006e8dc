// ImpalePower: the ice pikes the Seven button raises under the targeted robot. The pikes burst out and
// freeze the target where it stands; a tenth of a second later an electric burst, sized to the
// target's model, destroys it and blows away every other robot of a step within reach. The object
// stays afterwards (it goes with the map).
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace Quovar {

class Enemy;

class ImpalePower : public QVBehaviour {
    ENGINE_CLASS(ImpalePower, QVBehaviour)

    engine::Ref<engine::ParticleSystem> _fxPike;      // the ice pikes, played at the launch
    engine::Ref<engine::ParticleSystem> _exploElect;  // the burst, scaled to the target's model
    float _radius = 0;                                // reach of the query and of the blast, engine units

    // The burst ends in the blast the orbital strike ends with (powers/blast_within_reach.h).
    static constexpr float kBurstDelaySeconds = 0.1f;

    // Pikes and the freeze of `e`; the burst 0.1 s of game time later. A target outside the reach (or
    // without a step) is frozen for good and left standing.
    void LaunchImpale(Enemy* e);
    // The robots within _radius of the object that belong to a step, once per collider.
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;

    static void Describe(engine::ClassBuilder<ImpalePower>& c);

private:
    void Burst(const engine::Ref<Enemy>& target);
};

}  // namespace Quovar
