/*
 * Holds decoded samples behind a shared pointer to const data and derives frame count and duration
 * from them.
 */
#include "engine/audio/audio_clip.h"

namespace engine {

// An empty buffer, not null, because data() dereferences the pointer.
AudioClip::AudioClip() : data_(std::make_shared<const std::vector<float>>()) {}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : channels_(channels),
      frequency_(frequency),
      data_(std::make_shared<const std::vector<float>>(std::move(samples))) {
    name_ = std::move(name);
}

// 96000 floats in stereo are 48000 frames.
int AudioClip::samples() const {
    return channels_ > 0 ? int(data_->size()) / channels_ : 0;
}
float AudioClip::length() const {
    return frequency_ > 0 ? float(samples()) / float(frequency_) : 0.0f;
}

// Decoding lives in audio_wav.cpp.

ENGINE_REGISTER_CLASS(AudioClip);

}  // namespace engine
