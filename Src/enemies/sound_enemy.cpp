/*
 * Both entry points pass a clip and a divisor to Footstep, which gives up without a player, out of
 * range or when the sound manager refuses the step.
 */
#include "enemies/sound_enemy.h"

#include "core/game_sounds.h"
#include "core/qv_behaviour.h"
#include "player/player.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

void SoundEnemy::SoundFootstep() {
    Footstep(GameClip::FootstepWood, 3);
}
void SoundEnemy::SoundFootstepSpider() {
    Footstep(GameClip::FootstepSpider, 10);
}

void SoundEnemy::Footstep(GameClip clip, float divisor) {
    // The Player object itself (it stays put while its character moves from step to step).
    Player* player = QVBehaviour::PLAYER.get();
    if (!player) return;
    float d = (transform()->position() - player->transform()->position()).magnitude();
    if (d >= 100) return;
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    GameUtils::SoundManager* sounds = qv ? qv->soundManager() : nullptr;
    // Without a sound manager no step is refused here.
    if (sounds && !sounds->AdmitFootstep(gameObject()->GetInstanceID(), d)) return;
    // At d = 40 with divisor 3 the volume is 0.6 / 3 = 0.2.
    GameSounds::Play(clip, (100 - d) / 100 / divisor);
}

ENGINE_REGISTER_CLASS(SoundEnemy);

}  // namespace Quovar
