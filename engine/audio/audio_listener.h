// AudioListener: the ears for positional sound, usually on the camera. With several enabled listeners
// the most recently enabled one hears.
#pragma once

#include "engine/object/behaviour.h"

namespace engine {

class AudioSystem;

class AudioListener : public Behaviour {
    ENGINE_CLASS(AudioListener, Behaviour)

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
