/*
 * Plays up to 64 clips at once, with each voice split into a main-thread Slot and a consumer-side
 * Voice at the same index. Main-thread calls update the Slot and push a Command; Mix drains the
 * queue, adds the running voices into the buffer, limits the sum and publishes a status word per
 * slot. Generation numbers tie the sides together, so commands and status from an earlier use of a
 * slot are ignored. The main side owns the sample data and keeps it until the queue's popped count
 * passes the command after which it is no longer read.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"

namespace engine {

namespace {
// Volume and pan changes glide over this many frames (about 5 ms) so they do not click.
constexpr int kRampFrames = 256;
// The limiter is the identity below the knee and bends smoothly towards 1 above it, so the usual
// mixes stay exact and only a pile-up of loud voices is squeezed.
constexpr float kKnee = 0.8f;

// Status word published per slot by the consumer: generation (high 32 bits), ended flag (bit 31) and
// the frame the voice has reached (31 bits).
constexpr uint64_t kEndedBit = 1ull << 31;
constexpr uint64_t kFrameMask = kEndedBit - 1;
uint32_t StatusGeneration(uint64_t s) {
    return uint32_t(s >> 32);
}
bool StatusEnded(uint64_t s) {
    return (s & kEndedBit) != 0;
}
uint32_t StatusFrame(uint64_t s) {
    return uint32_t(s & kFrameMask);
}

// std::clamp would let NaN through, so non-finite values are replaced first: an infinite volume
// becomes 0, not 4.
VoiceParams Clamped(VoiceParams p) {
    p.volume = std::isfinite(p.volume) ? std::clamp(p.volume, 0.0f, 4.0f) : 0.0f;
    p.pitch = std::isfinite(p.pitch) ? std::clamp(p.pitch, 0.0f, 16.0f) : 1.0f;
    p.pan = std::isfinite(p.pan) ? std::clamp(p.pan, -1.0f, 1.0f) : 0.0f;
    return p;
}

// Pan only lowers the far side: volume 1 with pan 0.5 gives left 0.5 and right 1.
void Gains(const VoiceParams& p, float& left, float& right) {
    left = p.volume * std::min(1.0f, 1.0f - p.pan);
    right = p.volume * std::min(1.0f, 1.0f + p.pan);
}

// The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 gives 0.8 + 0.2 *
// tanh(1), about 0.952.
float Limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0 ? -y : y;
}
}  // namespace

// Carries a raw sample pointer, so the consumer never touches a reference count; the Slot or
// retired_ holds the owner meanwhile.
struct Mixer::Command {
    enum class Op : uint8_t { Start, Set, Pause, Stop, PauseAll };
    Op op = Op::Stop;
    bool flag = false;  // Start: begin paused; Pause / PauseAll: paused
    uint32_t slot = 0;
    uint32_t generation = 0;
    const float* data = nullptr;
    int32_t frames = 0;
    int32_t channels = 1;
    int32_t rate = kSampleRate;
    VoiceParams params;
};

// Consumer state, changed only by Apply and MixVoice. Gains move towards their targets by one step
// per mixed frame while ramp is above 0.
struct Mixer::Voice {
    const float* data = nullptr;
    int frames = 0;
    int channels = 1;
    double rateRatio = 1;  // clip frames per output frame at pitch 1
    double pos = 0;        // in clip frames
    float pitch = 1;
    float gainL = 0, gainR = 0;
    float targetL = 0, targetR = 0;
    float stepL = 0, stepR = 0;
    int ramp = 0;
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool loop = false;
};

struct Mixer::Slot {
    uint32_t generation = 0;
    bool active = false;  // as last sent; Alive() also consults the consumer's status
    bool paused = false;
    uint64_t order = 0;  // start counter, for taking over the oldest voice
    int rate = kSampleRate;
    // Keeps alive the data that the consumer reads through Command::data.
    std::shared_ptr<const std::vector<float>> samples;
    std::string clipName;
    VoiceParams params;
};

Mixer::Mixer()
    : voices_(new Voice[kMaxVoices]),
      status_(new std::atomic<uint64_t>[kMaxVoices]),
      queue_(std::make_unique<SpscQueue<Command, 1024>>()),
      slots_(new Slot[kMaxVoices]) {
    // Generation 0 belongs to no voice, so a slot that was never started cannot look ended.
    for (int i = 0; i < kMaxVoices; ++i)
        status_[i].store(0, std::memory_order_relaxed);
}

// Defined here because the unique_ptr members need Command, Voice and Slot to be complete types.
Mixer::~Mixer() = default;

// ---- main thread ------------------------------------------------------------------------------------

uint64_t Mixer::Push(const Command& c) {
    if (!queue_->TryPush(c)) {
        // Only when the consumer has not run for a long while (no device thread and no frames, or a
        // stalled device): the main thread becomes the consumer for a moment.
        if (!warnedFull_) {
            Log::Warning("[AUDIO] mixer command queue full: applying commands on the main thread");
            warnedFull_ = true;
        }
        // The queue allows one consumer at a time, so Mix has to be kept out while this thread
        // pops.
        if (lock_) lock_(lockContext_, true);
        Drain();
        if (lock_) lock_(lockContext_, false);
        // Drain has emptied the queue, so there is room now.
        queue_->TryPush(c);
    }
    // With a single producer, the total pushed so far is also this command's number.
    return queue_->pushed();
}

// A voice that runs out ends on the consumer side, so the slot's flag is not enough. A status of
// another generation means the start has not been published yet, which counts as alive.
bool Mixer::Alive(uint32_t slot) const {
    const Slot& s = slots_[slot];
    if (!s.active) return false;
    const uint64_t st = status_[slot].load(std::memory_order_acquire);
    return !(StatusGeneration(st) == s.generation && StatusEnded(st));
}

const Mixer::Slot* Mixer::Find(VoiceId id) const {
    if (!id.IsValid() || id.slot >= uint32_t(kMaxVoices)) return nullptr;
    const Slot& s = slots_[id.slot];
    if (s.generation != id.generation || !Alive(id.slot)) return nullptr;
    return &s;
}

// The consumer may still be reading the samples, so ownership moves to retired_ until command
// number afterCommand has been popped.
void Mixer::Retire(Slot& s, uint64_t afterCommand) {
    if (s.samples) retired_.push_back({afterCommand, std::move(s.samples)});
    s.samples.reset();
    s.active = false;
}

VoiceId Mixer::Play(const AudioClip& clip, const VoiceParams& params, bool startPaused) {
    const auto& samples = clip.sharedData();
    if (!samples || clip.samples() <= 0 || clip.channels() <= 0 || clip.frequency() <= 0) return {};
    // Frees the slots of voices that have ended, so the search below can pick them before it takes
    // over a sounding one.
    Collect();

    int pick = -1;
    for (int i = 0; i < kMaxVoices && pick < 0; ++i)
        if (!slots_[i].active) pick = i;
    if (pick < 0) {
        // Take over the oldest one-shot; only loops left: the oldest loop.
        for (int pass = 0; pass < 2 && pick < 0; ++pass)
            for (int i = 0; i < kMaxVoices; ++i)
                if ((pass == 1 || !slots_[i].params.loop) &&
                    (pick < 0 || slots_[i].order < slots_[pick].order))
                    pick = i;
    }
    Slot& s = slots_[pick];
    // Unsigned wrap-around from 0xFFFFFFFF gives 0, which marks an invalid id, so it is skipped.
    uint32_t generation = s.generation + 1;
    if (generation == 0) generation = 1;

    Command c;
    c.op = Command::Op::Start;
    c.flag = startPaused;
    c.slot = uint32_t(pick);
    c.generation = generation;
    c.data = samples->data();
    c.frames = clip.samples();
    c.channels = clip.channels();
    c.rate = clip.frequency();
    c.params = Clamped(params);
    const uint64_t n = Push(c);
    // Must come before the new samples are stored in the slot, since it moves the old ones out.
    Retire(s, n);  // the voice it replaces, if any, is read no more once the start is applied

    s.generation = generation;
    s.active = true;
    s.paused = startPaused;
    s.order = ++startCounter_;
    s.rate = clip.frequency();
    s.samples = samples;
    s.clipName = clip.name();
    s.params = c.params;
    return {uint32_t(pick), generation};
}

void Mixer::Set(VoiceId id, const VoiceParams& params) {
    const Slot* found = Find(id);
    if (!found) return;
    Slot& s = slots_[id.slot];
    const VoiceParams p = Clamped(params);
    // Compared after clamping: asking for volume 5 when 4 is already set sends nothing.
    if (p == s.params) return;
    s.params = p;
    Command c;
    c.op = Command::Op::Set;
    c.slot = id.slot;
    c.generation = id.generation;
    c.params = p;
    Push(c);
}

void Mixer::SetVoicePaused(VoiceId id, bool paused) {
    if (!Find(id)) return;
    Slot& s = slots_[id.slot];
    if (s.paused == paused) return;
    s.paused = paused;
    Command c;
    c.op = Command::Op::Pause;
    c.flag = paused;
    c.slot = id.slot;
    c.generation = id.generation;
    Push(c);
}

void Mixer::Stop(VoiceId id) {
    if (!Find(id)) return;
    Command c;
    c.op = Command::Op::Stop;
    c.slot = id.slot;
    c.generation = id.generation;
    // Push runs first, as the argument, so the samples are held until this very stop has been
    // popped.
    Retire(slots_[id.slot], Push(c));
}

void Mixer::StopAll() {
    for (int i = 0; i < kMaxVoices; ++i)
        if (slots_[i].active) Stop({uint32_t(i), slots_[i].generation});
}

void Mixer::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Command c;
    c.op = Command::Op::PauseAll;
    // The voices' own pause flags stay as they are, so resuming brings back only those not paused
    // themselves.
    c.flag = paused;
    Push(c);
}

bool Mixer::IsActive(VoiceId id) const {
    return Find(id) != nullptr;
}

bool Mixer::IsPaused(VoiceId id) const {
    const Slot* s = Find(id);
    return s && s->paused;
}

double Mixer::TimeSeconds(VoiceId id) const {
    const Slot* s = Find(id);
    if (!s) return 0;
    const uint64_t st = status_[id.slot].load(std::memory_order_acquire);
    if (StatusGeneration(st) != id.generation) return 0;  // not started on the audio side yet
    // The position counts clip frames, so the clip's rate converts it whatever the pitch: frame
    // 22050 at 44100 Hz is 0.5 s.
    return double(StatusFrame(st)) / double(s->rate);
}

const VoiceParams* Mixer::ParamsOf(VoiceId id) const {
    const Slot* s = Find(id);
    return s ? &s->params : nullptr;
}

std::vector<VoiceInfo> Mixer::Voices() const {
    std::vector<VoiceInfo> out;
    for (int i = 0; i < kMaxVoices; ++i) {
        if (!Alive(uint32_t(i))) continue;
        const Slot& s = slots_[i];
        VoiceId id{uint32_t(i), s.generation};
        out.push_back({id, s.clipName, s.params, s.paused, TimeSeconds(id)});
    }
    return out;
}

void Mixer::Collect() {
    // Ended voices are tagged with the latest command number; if the queue is already drained,
    // their samples are released in this same call.
    const uint64_t queued = queue_->pushed();
    for (int i = 0; i < kMaxVoices; ++i)
        if (slots_[i].active && !Alive(uint32_t(i))) Retire(slots_[i], queued);
    if (retired_.empty()) return;
    const uint64_t done = queue_->popped();
    // Samples tagged 12 stay while 11 commands are popped and go at 12. Popped is enough, because
    // Drain applies a command before Mix reads any samples.
    std::erase_if(retired_, [done](const Retired& r) { return r.afterCommand <= done; });
}

void Mixer::SetConsumerLock(LockFn fn, void* context) {
    lock_ = fn;
    lockContext_ = context;
}

// ---- consumer ---------------------------------------------------------------------------------------

void Mixer::Drain() {
    Command c;
    while (queue_->TryPop(c))
        Apply(c);
}

void Mixer::Apply(const Command& c) {
    // Handled first because it addresses no slot.
    if (c.op == Command::Op::PauseAll) {
        consumerPaused_ = c.flag;
        return;
    }
    Voice& v = voices_[c.slot];
    // Start skips the generation check below, since it is what brings the new generation in.
    if (c.op == Command::Op::Start) {
        v.data = c.data;
        v.frames = c.frames;
        v.channels = c.channels;
        // A 44100 Hz clip advances 0.91875 clip frames per output frame.
        v.rateRatio = double(c.rate) / double(kSampleRate);
        v.pos = 0;
        v.pitch = c.params.pitch;
        v.loop = c.params.loop;
        Gains(c.params, v.targetL, v.targetR);
        // A new voice starts at its full target gain instead of gliding from the gain of the one
        // it replaces.
        v.gainL = v.targetL;
        v.gainR = v.targetR;
        v.ramp = 0;
        v.generation = c.generation;
        v.active = true;
        v.paused = c.flag;
        return;
    }
    // Drops commands meant for a voice that has since ended or been replaced.
    if (v.generation != c.generation || !v.active) return;
    switch (c.op) {
        case Command::Op::Set:
            v.pitch = c.params.pitch;
            v.loop = c.params.loop;
            Gains(c.params, v.targetL, v.targetR);
            // Starts from the gain reached so far, even in the middle of a glide. From 1 to 0.5
            // the step is -0.5 / 256.
            v.stepL = (v.targetL - v.gainL) / float(kRampFrames);
            v.stepR = (v.targetR - v.gainR) / float(kRampFrames);
            v.ramp = kRampFrames;
            break;
        case Command::Op::Pause:
            v.paused = c.flag;
            break;
        case Command::Op::Stop:
            v.active = false;
            break;
        default:
            break;
    }
}

void Mixer::Mix(float* out, int frames) {
    // Runs before the size check, so commands are applied even when no frames are asked for.
    Drain();
    if (frames <= 0) return;
    // Voices add to the buffer, so it must start at zero; under a global pause it stays silent and
    // positions hold.
    std::memset(out, 0, sizeof(float) * size_t(frames) * kChannels);
    if (!consumerPaused_) {
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[i];
            if (v.active && !v.paused) MixVoice(v, out, frames);
        }
        // Limits the finished sum, not the single voices.
        for (int i = 0; i < frames * kChannels; ++i)
            out[i] = Limit(out[i]);
    }
    Publish();
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const int n = v.frames;
    const int ch = v.channels;
    // A mono clip feeds its one channel to both sides; beyond two channels only the first two are
    // heard.
    const int right = ch > 1 ? 1 : 0;
    const double step = double(v.pitch) * v.rateRatio;
    const float* data = v.data;
    double pos = v.pos;
    for (int i = 0; i < frames; ++i) {
        if (pos >= n) {
            if (!v.loop) break;
            // One step can pass the end by more than a clip length, so a single subtraction would
            // not do: 25 in a 10-frame clip becomes 5.
            pos = std::fmod(pos, double(n));
        }
        const int i0 = int(pos);
        const float t = float(pos - double(i0));
        int i1 = i0 + 1;
        // A loop interpolates across its seam; a one-shot fades into silence over its last frame.
        const bool hasNext = i1 < n || v.loop;
        // For a one-shot this only keeps the index inside the data; hasNext replaces the value
        // with 0.
        if (i1 >= n) i1 = 0;
        const float* a = data + size_t(i0) * size_t(ch);
        const float* b = data + size_t(i1) * size_t(ch);
        // With samples 0.4 and 0.8 and t = 0.25 the result is 0.5.
        const float l = a[0] + ((hasNext ? b[0] : 0.0f) - a[0]) * t;
        const float r = a[right] + ((hasNext ? b[right] : 0.0f) - a[right]) * t;
        if (v.ramp > 0) {
            v.gainL += v.stepL;
            v.gainR += v.stepR;
            // Lands exactly on the target, so rounding from the repeated additions does not
            // remain.
            if (--v.ramp == 0) v.gainL = v.targetL, v.gainR = v.targetR;
        }
        out[2 * i] += l * v.gainL;
        out[2 * i + 1] += r * v.gainR;
        pos += step;
    }
    // Wraps before storing, so Publish reports a frame inside the clip.
    if (v.loop && pos >= n) pos = std::fmod(pos, double(n));
    // Ends the voice in the call that reaches the end, so the Publish after it already carries the
    // ended flag.
    if (!v.loop && pos >= n) v.active = false;
    v.pos = pos;
}

void Mixer::Publish() {
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[i];
        if (v.generation == 0) continue;
        const uint64_t frame = std::min<uint64_t>(uint64_t(std::max(0.0, v.pos)), kFrameMask);
        // Generation, flag and frame share one atomic word, so a reader never sees parts from
        // different updates.
        const uint64_t st = (uint64_t(v.generation) << 32) | (v.active ? 0 : kEndedBit) | frame;
        status_[i].store(st, std::memory_order_release);
    }
}

}  // namespace engine
