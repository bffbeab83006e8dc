/*
 * Passes sound requests to the sound manager, under the name ClipName gives, and haptic requests
 * to the vibration manager. Both managers are looked up through the QVMANAGER slot at each call,
 * so no pointer is kept that could outlive the service layer.
 */
#include "core/game_sounds.h"

#include "engine/base/random.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace Quovar::GameSounds {
namespace {

GameUtils::SoundManager* Sounds() {
    // An empty slot gives null here, which each caller tests before use.
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->soundManager() : nullptr;
}

GameUtils::VibrationManager* Haptics() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->vibrationManager() : nullptr;
}

}  // namespace

void Play(GameClip clip, float volume) {
    const std::string song = ClipName(clip);
    float pitch = engine::Random::Range(0.8f, 1.2f);
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, "", 0.03f);
}

void Play(GameClip clip, float volume, float pitch) {
    const std::string song = ClipName(clip);
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, "", 0.03f);
}

void PlayLoop(GameClip clip, float volume, float pitch) {
    // The extra true before the key is what asks for a loop.
    if (auto* s = Sounds()) s->PlayEffect(ClipName(clip), volume, pitch, true, "", 0.03f);
}

void Pause(GameClip clip) {
    if (auto* s = Sounds()) s->PauseEffect(ClipName(clip));
}

void HeavyImpact() {
    if (auto* h = Haptics()) h->HeavyImpact(0.03f, "");
}

void SoftImpact() {
    if (auto* h = Haptics()) h->SoftImpact(0.03f, "");
}

}  // namespace Quovar::GameSounds
