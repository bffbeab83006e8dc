// TornadoPower: the whirlwind the Six button drops on the targeted robot. For 2 s the target spins
// ever faster and, in the second half, shrinks while the funnel grows over it; then it is gone. The
// tornado then wanders about on its own agent for 7 s, pulling every robot of a step that comes within
// reach up towards a point 3 units above its centre, and vanishes. A string of fading whooshes and a
// howl go with the swallowing.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace engine {
class NavMeshAgent;
class ParticleSystem;
}  // namespace engine

namespace Quovar {

class Enemy;

class TornadoPower : public QVBehaviour {
    ENGINE_CLASS(TornadoPower, QVBehaviour)

    engine::Ref<engine::ParticleSystem> _tornado;  // the funnel; its transform grows as the target shrinks
    float _moveRadius = 0;     // half-width of the square each wandering destination is drawn in
    float _tornadoRadius = 0;  // reach of the pull, engine units

    static constexpr float kSwallowSeconds = 2;
    static constexpr float kWanderSeconds = 7;
    static constexpr float kPullForce = 1000;
    static constexpr float kPullHeight = 3;

    // Hands the target to physics and starts the swallowing and the whooshes.
    void LaunchTornado(Enemy* e);
    // The robots within _tornadoRadius that belong to a step, once per collider.
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;
    // Sends the agent to a random point of the square around the tornado, and calls itself again 2 or
    // 3 s later.
    void Roaming();

    engine::NavMeshAgent* agent() const;

    void Awake() override;

    static void Describe(engine::ClassBuilder<TornadoPower>& c);

private:
    engine::Routine Tornado(engine::Ref<Enemy> e);
    engine::Routine SoundWooshPlay();

    engine::Ref<engine::NavMeshAgent> _agent;
};

}  // namespace Quovar
