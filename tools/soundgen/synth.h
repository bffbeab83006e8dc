// The synthesiser's building blocks: oscillators, noise, envelopes, filters and buffer operations.
// Everything is deterministic (seeded noise), so regenerating the sounds gives identical files.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline int Frames(double seconds) {
    return int(std::lround(seconds * kRate));
}
inline Samples Silence(double seconds) {
    return Samples(size_t(Frames(seconds)), 0.0f);
}

// Small, fast, seeded generator (splitmix64).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    explicit Rng(const std::string& name, int variant = 0);
    uint64_t Next();
    float Uniform() { return float(Next() >> 40) / float(1 << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return 2.0f * Uniform() - 1.0f; }  // white noise sample

private:
    uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// A phase-accumulating oscillator; square and saw are band-limited (polyBLEP) so high notes do not
// alias into whistles.
class Osc {
public:
    explicit Osc(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
    float Next(double frequency);
    void SetPulseWidth(double w) { width_ = w; }

private:
    Wave wave_;
    double phase_;
    double width_ = 0.25;
};

// A biquad filter (RBJ cookbook).
class Biquad {
public:
    static Biquad LowPass(double frequency, double q = 0.707);
    static Biquad HighPass(double frequency, double q = 0.707);
    static Biquad BandPass(double frequency, double q);  // 0 dB peak at the centre
    void SetLowPass(double frequency, double q = 0.707);
    void SetHighPass(double frequency, double q = 0.707);
    void SetBandPass(double frequency, double q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// ---- envelopes: t in seconds from the note's start ----
inline float Decay(double t, double tau) {
    return t < 0 ? 0.0f : float(std::exp(-t / tau));
}
// Linear attack, exponential decay.
inline float AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}
// Attack, decay to sustain, release at `length`.
float Adsr(double t, double attack, double decay, double sustain, double release, double length);
// A smooth 0 -> 1 -> 0 hump over `length` (raised cosine).
inline float Hump(double t, double length) {
    if (t <= 0 || t >= length) return 0;
    return float(0.5 - 0.5 * std::cos(2 * kPi * t / length));
}
inline double Lerp(double a, double b, double x) {
    return a + (b - a) * x;
}
// Exponential glide from a to b as x goes 0 -> 1 (for pitches).
inline double Glide(double a, double b, double x) {
    return a * std::pow(b / a, x);
}
inline double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---- buffers ----
// Adds `src` x gain into `dst` starting at `atSeconds`; with `wrap` what runs past the end continues
// from the start (for loops), otherwise `dst` grows.
void MixInto(Samples& dst, const Samples& src, double atSeconds, float gain = 1, bool wrap = false);
void Normalize(Samples& s, float peak);
void FadeIn(Samples& s, double seconds);
void FadeOut(Samples& s, double seconds);
void SoftClip(Samples& s, float drive);
// Trims trailing near-silence (below `floor`) and keeps a few ms of tail.
void TrimTail(Samples& s, float floor = 1e-3f);
// Trims leading near-silence (below `floor` of the peak), keeping 1 ms faded in.
void TrimHead(Samples& s, float floor);
// Makes a loop of `loopSeconds` from a render at least `fadeSeconds` longer: the overhang is
// crossfaded into the start, so the last frame flows into the first.
Samples Seamless(const Samples& render, double loopSeconds, double fadeSeconds);

// Loudness targets (the loudest 100 ms, dBFS): effects share one level; footsteps sit well under
// them, loops a little under. The music's is its mean over the whole loop, a few dB under the effects'
// hits: it plays all the time, so its average is what the ear weighs against them.
constexpr double kEffectLoudness = -12;
constexpr double kFootstepLoudness = -23;
constexpr double kLoopLoudness = -14;
constexpr double kMusicLoudness = -17;

// The last step of every clip: DC removed (for a loop, without breaking its join), the loudest 100 ms
// brought to `loudnessDb` dBFS and peaks above -1.5 dBFS rounded off by a soft knee (never clipped).
// A one-shot also gets a clean first frame and loses its silent tail.
// A one-shot starts at its first audible sample (-40 dB under its peak), so it sounds the moment
// it is played.
Samples Master(Samples s, double loudnessDb, bool loop);
// The music loop's master: its mean loudness over the whole loop brought to `loudnessDb`.
Samples MasterMusicLoop(Samples s, double loudnessDb);

// 16-bit PCM mono WAV.
bool WriteWav16(const std::string& path, const Samples& s, std::string& error, int rate = kRate);

}  // namespace soundgen
