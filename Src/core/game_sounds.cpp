#include "core/game_sounds.h"

#include "engine/platform/random.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace Quovar::GameSounds {
namespace {

GameUtils::SoundManager* Sounds() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->soundManager() : nullptr;
}

GameUtils::VibrationManager* Haptics() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->vibrationManager() : nullptr;
}

}  // namespace

void Play(const std::string& song, float volume) {
    float pitch = engine::Random::Range(0.8f, 1.2f);
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, "", 0.03f);
}

void PlayLoop(const std::string& song, float volume, float pitch) {
    if (auto* s = Sounds()) s->PlayEffect(song, volume, pitch, true, "", 0.03f);
}

void Pause(const std::string& song) {
    if (auto* s = Sounds()) s->PauseEffect(song);
}

std::string Variant(const std::string& base, int first, int last) {
    return base + std::to_string(engine::Random::Range(first, last + 1));
}

void HeavyImpact() {
    if (auto* h = Haptics()) h->HeavyImpact(0.03f, "");
}

void SoftImpact() {
    if (auto* h = Haptics()) h->SoftImpact(0.03f, "");
}

}  // namespace Quovar::GameSounds
