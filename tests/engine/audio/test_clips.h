// Small clips and WAV images made in memory for the audio tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

// A mono clip holding `value` in every frame: its output level shows exactly when it sounds.
inline std::unique_ptr<engine::AudioClip> Constant(float value, int frames, int rate = 48000,
                                                   std::string name = "Constant") {
    return std::make_unique<engine::AudioClip>(std::move(name), 1, rate,
                                               std::vector<float>(size_t(frames), value));
}

// Frame i of a Ramp clip: each frame is recognisable in the output (and stays below the limiter).
inline float RampValue(int i) {
    return float(i + 1) / 10000.0f;
}

// A mono clip of up to 7000 frames holding RampValue(i) in frame i.
inline std::unique_ptr<engine::AudioClip> Ramp(int frames, std::string name = "Ramp") {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = RampValue(i);
    return std::make_unique<engine::AudioClip>(std::move(name), 1, 48000, std::move(s));
}

enum class WavFormat { Pcm8, Pcm16, Float32 };

// A canonical RIFF/WAVE image of interleaved `samples` (-1..1).
inline std::vector<uint8_t> WavBytes(WavFormat format, int channels, int rate,
                                     const std::vector<float>& samples) {
    const int bits = format == WavFormat::Pcm8 ? 8 : format == WavFormat::Pcm16 ? 16 : 32;
    const uint32_t dataBytes = uint32_t(samples.size()) * uint32_t(bits / 8);
    std::vector<uint8_t> w;
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            w.push_back(uint8_t(x >> (8 * i)));
    };
    auto u16 = [&](uint32_t x) {
        w.push_back(uint8_t(x));
        w.push_back(uint8_t(x >> 8));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format == WavFormat::Float32 ? 3 : 1);
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint32_t(channels * bits / 8));
    u16(uint32_t(bits));
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        if (format == WavFormat::Pcm8) {
            w.push_back(uint8_t(128 + int(s * 127.0f)));
        } else if (format == WavFormat::Pcm16) {
            u16(uint32_t(uint16_t(int16_t(s * 32767.0f))));
        } else {
            uint32_t bitsOf;
            std::memcpy(&bitsOf, &s, 4);
            u32(bitsOf);
        }
    }
    return w;
}

}  // namespace audio_test
