// AudioClip: decoded sound, kept in memory as 32-bit float samples (interleaved when stereo) at the
// file's own rate; sources resample it as they play. Loaded from WAV or Ogg Vorbis under Sounds/: a
// clip of the content (OpenWav, OpenVorbis) reads only its header at load and decodes its samples on
// first use, or ahead of it on a worker thread (Prefetch), so a start loads no sound it does not play.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/class_info.h"

namespace engine {

class AudioClip : public Object {
    ENGINE_CLASS(AudioClip, Object)

    AudioClip();
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    ~AudioClip() override;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    int samples() const;                          // frames (one per channel set), known before decoding
    float length() const;                         // seconds
    // The samples; a clip not decoded yet is decoded here (main thread).
    const std::vector<float>& data() const { return *sharedData(); }

    // Decodes a WAV file (any PCM or float format SDL reads). Null and `error` set on failure.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    // The same from a WAV image in memory; `name` becomes the clip's name.
    static std::unique_ptr<AudioClip> DecodeWav(const void* bytes, size_t size, std::string name,
                                                std::string& error);
    // Checks a WAV file's header (a cut file is refused as LoadWav refuses it) and leaves its samples
    // for their first use. 16-bit PCM, mono or stereo; any other format is decoded at once (LoadWav).
    static std::unique_ptr<AudioClip> OpenWav(const std::string& path, std::string& error);

    // The same for Ogg Vorbis (an eighth of a WAV's size: what a phone's browser downloads). A cut or
    // damaged stream is an error, not a shorter clip.
    static std::unique_ptr<AudioClip> LoadVorbis(const std::string& path, std::string& error);
    static std::unique_ptr<AudioClip> DecodeVorbis(const void* bytes, size_t size, std::string name,
                                                   std::string& error);
    // Checks an Ogg Vorbis file's pages and header (a cut or damaged file is refused as LoadVorbis
    // refuses it) and leaves its decoding for the samples' first use.
    static std::unique_ptr<AudioClip> OpenVorbis(const std::string& path, std::string& error);

    // Starts decoding on a worker thread when the samples are still on disk; their first use then
    // waits for it (when it has not finished by itself). For a clip played as soon as it is loaded.
    void Prefetch();
    bool decoded() const { return !pending_ && !decoding_.valid(); }
    // Decoded, or its decode ahead has finished: reading the samples now does not wait. A clip never
    // prefetched is ready (its first read decodes it at once).
    bool ready() const;

    // Shared ownership of the samples: the mixer holds it while a voice may still read them, so a clip
    // destroyed mid-sound never frees memory under the audio thread. A file that can no longer be read
    // at first use is logged once and gives an empty clip (it plays as nothing).
    const std::shared_ptr<const std::vector<float>>& sharedData() const;

private:
    // Where the samples of an opened clip wait on disk: 16-bit little-endian PCM from `offset`, or a
    // whole Ogg Vorbis file.
    struct PendingSamples {
        std::string path;
        long offset = 0;
        size_t values = 0;  // frames x channels
        bool vorbis = false;
    };
    struct Decoded {
        std::vector<float> samples;
        std::string error;
    };
    static Decoded DecodePending(const PendingSamples& p);
    static Decoded DecodePendingVorbis(const PendingSamples& p);

    int channels_ = 1;
    int frequency_ = 48000;
    mutable int frames_ = 0;  // 0 once the samples turn out unreadable
    mutable std::shared_ptr<const std::vector<float>> data_;
    mutable std::unique_ptr<PendingSamples> pending_;
    mutable std::future<Decoded> decoding_;
};

}  // namespace engine
