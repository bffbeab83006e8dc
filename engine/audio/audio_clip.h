// AudioClip: decoded sound, kept in memory as 32-bit float samples (interleaved when stereo) at the
// file's own rate; sources resample it as they play. Loaded from WAV or Ogg Vorbis under Sounds/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/class_info.h"

namespace engine {

class AudioClip : public Object {
    ENGINE_CLASS(AudioClip, Object)

    AudioClip();
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    int samples() const;                          // frames (one per channel set)
    float length() const;                         // seconds
    const std::vector<float>& data() const { return *data_; }

    // Decodes a WAV file (any PCM or float format SDL reads). Null and `error` set on failure.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    // The same from a WAV image in memory; `name` becomes the clip's name.
    static std::unique_ptr<AudioClip> DecodeWav(const void* bytes, size_t size, std::string name,
                                                std::string& error);
    // The same for Ogg Vorbis (the music: an eighth of its WAV size). A cut or damaged stream is an error,
    // not a shorter clip.
    static std::unique_ptr<AudioClip> LoadVorbis(const std::string& path, std::string& error);
    static std::unique_ptr<AudioClip> DecodeVorbis(const void* bytes, size_t size, std::string name,
                                                   std::string& error);

    // Shared ownership of the samples: the mixer holds it while a voice may still read them, so a clip
    // destroyed mid-sound never frees memory under the audio thread.
    const std::shared_ptr<const std::vector<float>>& sharedData() const { return data_; }

private:
    int channels_ = 1;
    int frequency_ = 48000;
    std::shared_ptr<const std::vector<float>> data_;
};

}  // namespace engine
