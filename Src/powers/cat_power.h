// CatPower: the cat the Four button throws from beside the player onto the targeted robot. It meows as
// it leaps; on landing a cartoon fight cloud rises between it and the player, and 0.9 s later the
// robot is knocked flying sideways (along the world x axis) and spinning while the cat sits down and
// looks back at the player. The cat stays seated until the map goes; the cloud fades and is removed.
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace Quovar {

class Enemy;

class CatPower : public QVBehaviour {
    ENGINE_CLASS(CatPower, QVBehaviour)

    engine::Ref<engine::GameObject> _prefFx;  // the fight cloud; its object carries a particle effect

    // Knockout impulse: 12 along world x, to one side drawn at random, and 18 up; spin about the
    // robot's own forward axis.
    static constexpr float kKnockout = 12;
    static constexpr float kKnockoutUp = 1.5f;
    static constexpr float kSpin = 8;
    static constexpr float kFightSeconds = 0.9f;
    static constexpr float kCloudStopSeconds = 0.25f;  // after the knockout
    static constexpr float kCloudLingerSeconds = 1;    // after it stops emitting, before removal
    static constexpr float kCloudDistance = 2;         // from the cat towards the player's character

    // The fight with `e` (which may already be gone: the cloud, the sounds and the sit-down happen all
    // the same), then the knockout 0.9 s of game time later.
    void LaunchFight(Enemy* e);

    // The meow, as the cat leaps.
    void Start() override;

    static void Describe(engine::ClassBuilder<CatPower>& c);

private:
    void Knockout(const engine::Ref<Enemy>& target, const engine::Ref<engine::GameObject>& cloud);
};

}  // namespace Quovar
