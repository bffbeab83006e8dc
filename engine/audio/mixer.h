// Mixer: sums the sounding voices into interleaved float stereo at 48 kHz. It has two sides.
//  - Main thread: Play, Set, SetVoicePaused, Stop, SetPaused start and change voices; IsActive,
//    TimeSeconds and Voices read them. These calls may allocate and never wait for the audio thread.
//  - Consumer: Mix, called by the audio device's thread (or by the main thread when there is no
//    device, and by tests). It takes the main thread's commands from a fixed-size lock-free queue and
//    reads only preallocated voices: no allocation, no lock, no system call.
// Voices resample their clip by linear interpolation (pitch and the clip's own rate), loop seamlessly
// and end by themselves; the sum goes through a soft limiter, so it never leaves [-1, 1].
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/spsc_queue.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float volume = 1;  // linear gain, clamped to [0, 4]
    float pitch = 1;   // playback speed factor, clamped to [0, 16]; 0 holds the position
    float pan = 0;     // -1 left .. 1 right; 0 leaves both sides at full volume
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

// A voice handle. Stale handles (the voice ended or its slot was reused) are ignored by every call.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no voice
    bool IsValid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

// One voice as the main thread sees it (Voices()).
struct VoiceInfo {
    VoiceId id;
    std::string clip;  // the clip's name
    VoiceParams params;
    bool paused = false;
    double time = 0;  // seconds into the clip
};

class Mixer {
public:
    static constexpr int kSampleRate = 48000;  // output frames per second
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- main thread ----
    // Starts `clip` from its beginning. When every voice is busy the oldest one-shot (else the oldest
    // voice) is taken over. An empty clip gives an invalid id.
    VoiceId Play(const AudioClip& clip, const VoiceParams& params, bool startPaused = false);
    void Set(VoiceId id, const VoiceParams& params);  // sends nothing when unchanged
    void SetVoicePaused(VoiceId id, bool paused);
    void Stop(VoiceId id);
    void StopAll();
    // Pauses every voice and silences the output, whatever each voice's own pause says.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Started and neither ended nor stopped (a paused voice is active). Lags the audio thread by at
    // most one mixed buffer.
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    double TimeSeconds(VoiceId id) const;
    const VoiceParams* ParamsOf(VoiceId id) const;  // null for a stale id
    // Every active voice, in slot order.
    std::vector<VoiceInfo> Voices() const;

    // Releases the clips the audio thread can no longer read. Cheap; call once per frame.
    void Collect();

    // Called around a main-thread drain of the queue when it is full, so the consumer cannot run at
    // the same time (the SDL backend locks its device). Without it the main thread is the consumer.
    using LockFn = void (*)(void* context, bool lock);
    void SetConsumerLock(LockFn fn, void* context);

    // ---- consumer ----
    // Writes `frames` stereo frames (2 * frames floats) to `out`, replacing what it held.
    void Mix(float* out, int frames);

private:
    struct Command;
    struct Voice;
    struct Slot;

    uint64_t Push(const Command& c);  // returns the command's number
    void Drain();
    void Apply(const Command& c);
    void MixVoice(Voice& v, float* out, int frames);
    void Publish();
    bool Alive(uint32_t slot) const;
    const Slot* Find(VoiceId id) const;
    void Retire(Slot& s, uint64_t afterCommand);

    // Audio side.
    std::unique_ptr<Voice[]> voices_;
    std::unique_ptr<std::atomic<uint64_t>[]> status_;  // per slot: generation, ended flag, frame
    bool consumerPaused_ = false;
    std::unique_ptr<SpscQueue<Command, 1024>> queue_;

    // Main side.
    std::unique_ptr<Slot[]> slots_;
    struct Retired {
        uint64_t afterCommand;
        std::shared_ptr<const std::vector<float>> samples;
    };
    std::vector<Retired> retired_;
    uint64_t startCounter_ = 0;
    bool paused_ = false;
    bool warnedFull_ = false;
    LockFn lock_ = nullptr;
    void* lockContext_ = nullptr;
};

}  // namespace engine
