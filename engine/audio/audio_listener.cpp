/*
 * Keeps the listener entered in its world's AudioSystem while it is enabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine {

void AudioListener::OnEnable() {
    World* world = gameObject()->scene() ? gameObject()->scene()->world() : nullptr;
    if (!world) return;
    system_ = &world->GetSystem<AudioSystem>();
    // The flag stops a repeated enable from adding the pointer twice.
    if (!registered_) system_->AddListener(this), registered_ = true;
}

void AudioListener::OnDisable() {
    if (system_ && registered_) system_->RemoveListener(this);
    registered_ = false;
}

// If the AudioSystem went first, it has cleared system_, so nothing is called.
AudioListener::~AudioListener() {
    OnDisable();
}

ENGINE_REGISTER_CLASS(AudioListener);

}  // namespace engine
