#include "engine/audio/audio_clip.h"

#include <chrono>

#include "engine/base/background_jobs.h"
#include "engine/base/log.h"

namespace engine {

// An empty buffer, not null, because data() dereferences the pointer.
AudioClip::AudioClip() : data_(std::make_shared<const std::vector<float>>()) {}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : channels_(channels),
      frequency_(frequency),
      data_(std::make_shared<const std::vector<float>>(std::move(samples))) {
    name_ = std::move(name);
    frames_ = channels_ > 0 ? int(data_->size()) / channels_ : 0;
}

// A decode in flight finishes on its worker into its own result; nothing waits for it here.
AudioClip::~AudioClip() = default;

int AudioClip::samples() const {
    return frames_;
}

const std::shared_ptr<const std::vector<float>>& AudioClip::sharedData() const {
    if (decoded()) return data_;
    Decoded d = decoding_.valid() ? decoding_.get() : DecodePending(*pending_);
    decoding_ = {};
    if (!d.error.empty()) {
        Log::Error("[AUDIO] " + pending_->path + ": the samples cannot be read (" + d.error +
                   "); the clip plays as nothing");
        d.samples.clear();
        frames_ = 0;
    }
    pending_.reset();
    // A compressed stream's length is known from its last page; the decoded count is the one that holds.
    frames_ = channels_ > 0 ? int(d.samples.size()) / channels_ : 0;
    data_ = std::make_shared<const std::vector<float>>(std::move(d.samples));
    return data_;
}

bool AudioClip::ready() const {
    return !decoding_.valid() || decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioClip::Prefetch() {
    if (!pending_ || decoding_.valid()) return;
    decoding_ = BackgroundJobs::Submit<Decoded>([p = *pending_] { return DecodePending(p); });
}
float AudioClip::length() const {
    return frequency_ > 0 ? float(samples()) / float(frequency_) : 0.0f;
}

// Decoding lives in audio_wav.cpp and audio_vorbis.cpp.

ENGINE_REGISTER_CLASS(AudioClip);

}  // namespace engine
