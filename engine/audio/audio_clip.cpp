#include "engine/audio/audio_clip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : channels_(channels), frequency_(frequency), data_(std::move(samples)) {
    name_ = std::move(name);
}

int AudioClip::samples() const {
    return channels_ > 0 ? int(data_.size()) / channels_ : 0;
}
float AudioClip::length() const {
    return frequency_ > 0 ? float(samples()) / float(frequency_) : 0.0f;
}

// Decoding lives in audio_wav.cpp.
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    (void)path;
    error = "WAV decoding is not built yet";
    return nullptr;
}

ENGINE_REGISTER_CLASS(AudioClip);

}  // namespace engine
