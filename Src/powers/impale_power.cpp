#include "powers/impale_power.h"

#include "core/game_sounds.h"
#include "enemies/enemy.h"
#include "engine/render/particle_system.h"
#include "powers/blast_within_reach.h"
#include "powers/enemies_within_reach.h"
#include "powers/launch_power.h"

namespace Quovar {

void ImpalePower::Describe(engine::ClassBuilder<ImpalePower>& c) {
    c.Field("_fxPike", &ImpalePower::_fxPike).Required();
    c.Field("_exploElect", &ImpalePower::_exploElect).Required();
    c.Field("_radius", &ImpalePower::_radius);
}

std::vector<engine::Ref<Enemy>> ImpalePower::GetAllEnemy() const {
    return GetEnemiesWithinReach(*this, _radius, InAStep);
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
    BlastWithinReach(GetAllEnemy(), target, transform()->position(), _radius);
}

void ButtonAction::SevenButton(Player& player) {
    LaunchPowerButton(player, player.prefImpalePower, "prefImpalePower", 0, &ImpalePower::LaunchImpale);
}

ENGINE_REGISTER_CLASS(ImpalePower);

}  // namespace Quovar
