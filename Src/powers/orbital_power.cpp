/*
 * Calls a delayed strike down on one robot and blasts those around it. The launch stores the
 * target, plays the beam and sets a timer; until it fires, LateUpdate carries this object along
 * with the target, so the object's own position becomes the centre of the blast. Strike then
 * gathers the robots in reach and passes them to BlastWithinReach, whose result decides whether
 * the following ends.
 */
#include "powers/orbital_power.h"

#include "core/game_sounds.h"
#include "core/juice.h"
#include "enemies/enemy.h"
#include "engine/render/particle_system.h"
#include "engine/world/instantiate.h"
#include "powers/blast_within_reach.h"
#include "powers/enemies_within_reach.h"
#include "powers/launch_power.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

void OrbitalPower::Describe(engine::ClassBuilder<OrbitalPower>& c) {
    c.Field("_orbitalStrike", &OrbitalPower::_orbitalStrike).Required();
    c.Field("_nuke", &OrbitalPower::_nuke).Required();
    c.Field("_radius", &OrbitalPower::_radius);
}

std::vector<engine::Ref<Enemy>> OrbitalPower::GetAllEnemy() const {
    return GetEnemiesWithinReach(*this, _radius, InAStep);
}

void OrbitalPower::LaunchOrbitalPower(Enemy* e) {
    _target = e;
    if (_orbitalStrike) _orbitalStrike->Play();
    // The satellite's hum keeps its own pitch: the one call of the game without a drawn pitch.
    if (GameUtils::QVManager* qv = QVMANAGER.get())
        if (GameUtils::SoundManager* sounds = qv->soundManager())
            sounds->PlayEffect(ClipName(GameClip::LaserSatellite), 1, "", 0.03f);
    // The delayed call holds a Ref instead of the raw pointer, as the robot may be destroyed
    // during the 2 s.
    engine::Ref<Enemy> launched(e);
    InvokeCallback(kStrikeDelaySeconds, [this, launched] { Strike(launched); });
}

void OrbitalPower::LateUpdate() {
    // If the target dies early the object stays at its last position, and the strike still lands
    // there.
    if (Enemy* target = _target.get()) transform()->SetPosition(target->transform()->position());
}

void OrbitalPower::Strike(const engine::Ref<Enemy>& launched) {
    if (_nuke) _nuke->Play();
    GameSounds::Play(GameClip::MeteorExplosion);
    Juice::Blast();
    // Reach is queried now and not at the launch, so robots that moved in or out during the delay
    // are judged by where they stand at impact.
    if (BlastWithinReach(GetAllEnemy(), launched, transform()->position(), _radius)) _target = nullptr;
}

void ButtonAction::FiveButton(Player& player) {
    LaunchPowerButton(player, player.prefOrbitalPower, "prefOrbitalPower", 0,
                      &OrbitalPower::LaunchOrbitalPower);
}

ENGINE_REGISTER_CLASS(OrbitalPower);

}  // namespace Quovar
