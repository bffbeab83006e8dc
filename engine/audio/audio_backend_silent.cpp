#include <algorithm>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {

class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(Mixer& mixer) : mixer_(mixer), scratch_(size_t(kChunk) * Mixer::kChannels) {}
    const char* name() const override { return "silent"; }
    bool hasDevice() const override { return false; }

    void Advance(double realSeconds) override {
        // Whole frames only; the remainder carries over so the long-run rate is exact.
        carry_ += std::max(0.0, realSeconds) * Mixer::kSampleRate;
        auto frames = static_cast<long long>(carry_);
        carry_ -= double(frames);
        // Mixing (rather than just moving positions) keeps one code path for what would be heard.
        do {
            const int n = int(std::min<long long>(frames, kChunk));
            mixer_.Mix(scratch_.data(), n);
            frames -= n;
        } while (frames > 0);
    }

private:
    static constexpr int kChunk = 1024;
    Mixer& mixer_;
    std::vector<float> scratch_;
    double carry_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend(Mixer& mixer) {
    return std::make_unique<SilentBackend>(mixer);
}

}  // namespace engine
