#include "enemies/sound_enemy.h"

#include "core/game_sounds.h"
#include "core/qv_behaviour.h"
#include "player/player.h"

namespace Quovar {

void SoundEnemy::SoundFootstep() {
    Footstep("Footstep_Wood", 3);
}
void SoundEnemy::SoundFootstepSpider() {
    Footstep("Footstep_Spider", 10);
}

void SoundEnemy::Footstep(const char* base, float divisor) {
    // The Player object itself (it stays put while its character moves from step to step).
    Player* player = QVBehaviour::PLAYER.get();
    if (!player) return;
    float d = (transform()->position() - player->transform()->position()).magnitude();
    if (d >= 100) return;
    GameSounds::Play(GameSounds::Variant(base, 1, 4), (100 - d) / 100 / divisor);
}

ENGINE_REGISTER_CLASS(SoundEnemy);

}  // namespace Quovar
