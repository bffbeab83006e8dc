#include "powers/impale_power.h"

#include "core/game_sounds.h"
#include "enemies/enemy.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "powers/enemies_within_reach.h"
#include "powers/launch_power.h"

namespace Quovar {

void ImpalePower::Describe(engine::ClassBuilder<ImpalePower>& c) {
    c.Field("_fxPike", &ImpalePower::_fxPike).Required();
    c.Field("_exploElect", &ImpalePower::_exploElect).Required();
    c.Field("_radius", &ImpalePower::_radius);
}

std::vector<Enemy*> ImpalePower::GetAllEnemy() const {
    return GetEnemiesWithinReach(transform()->position(), _radius, InAStep);
}

void ImpalePower::LaunchImpale(Enemy* e) {
    GameSounds::Play(GameClip::IceExplosion);
    if (_fxPike) _fxPike->Play();
    if (!e) return;
    e->DisableAll(true);
    InvokeCallback(kBurstDelaySeconds, [this, target = engine::Ref<Enemy>(e)] { Burst(target); });
}

void ImpalePower::Burst(const engine::Ref<Enemy>& target) {
    Enemy* victim = target.get();
    if (!victim) return;
    if (_exploElect) {
        // Sized to the robot's model (its first child), not to the robot: Plus and Minus, which scale
        // the robot itself, leave the burst as it is.
        engine::Transform* robot = victim->transform();
        if (robot->childCount() > 0) {
            engine::Transform* burst = _exploElect->transform();
            burst->SetLocalScale(burst->localScale() * robot->GetChild(0)->localScale().x);
        }
        // With its sub-effects (flash, sparks): one burst, several layers.
        for (engine::ParticleSystem* ps :
             _exploElect->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->Play();
    }
    const engine::Vector3 centre = transform()->position();
    // Refs, so an entry destroyed since the query (or listed twice and already gone) is skipped.
    std::vector<engine::Ref<Enemy>> found;
    for (Enemy* e : GetAllEnemy())
        found.emplace_back(e);
    for (const engine::Ref<Enemy>& ref : found) {
        Enemy* e = ref.get();
        if (!e) continue;
        if (ref == target) {
            e->DestroyEnemy();
        } else {
            e->EnableRb(true);
            if (engine::Rigidbody* body = e->rb())
                body->AddExplosionForce(kBlastForce, centre, _radius, kBlastUpwards,
                                        engine::ForceMode::Impulse);
        }
    }
}

void ButtonAction::SevenButton(Player& player) {
    LaunchPowerButton(player, player.prefImpalePower, "prefImpalePower", 0, &ImpalePower::LaunchImpale);
}

ENGINE_REGISTER_CLASS(ImpalePower);

}  // namespace Quovar
