/*
 * Builds and finishes clips held as vectors of float samples. The random generator, oscillator and
 * filter each carry state from one call to the next, so a sound is made sample by sample in time
 * order; the mixing, fading and trimming helpers then edit whole clips in place. Mastering comes
 * last: it removes offset, measures the level with the functions from measure.h and applies one
 * gain through a soft knee. The WAV writer clamps and rounds the result to 16 bits.
 */
#include "synth.h"

#include "measure.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace soundgen {

// Hashes the name byte by byte into the seed, so the same name and variant give the same random
// stream on every run. Renaming a clip changes its noise.
Rng::Rng(const std::string& name, int variant) : state_(1469598103934665603ull) {
    for (char c : name)
        state_ = (state_ ^ uint8_t(c)) * 1099511628211ull;
    // Variant 0 leaves the name's hash as it is; the multiplier is odd, so different variants of a
    // name start from different states.
    state_ ^= uint64_t(variant) * 0x9E3779B97F4A7C15ull;
}

// SplitMix64: the state only steps by a constant, and the shifts and multiplies scramble a copy of
// it.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {
// The polyBLEP correction around a discontinuity at phase 0 for phase step dt.
double Blep(double t, double dt) {
    // Just after the jump. At t = 0 this gives -1, which puts a saw's first sample at 0, halfway
    // between its two ends. With dt = 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

// Returns the value at the current phase and only then advances. The step is held to half a cycle
// at most, so a single subtraction is enough to wrap the phase.
float Osc::Next(double frequency) {
    const double dt = std::clamp(frequency / kRate, 0.0, 0.5);
    const double p = phase_;
    double v = 0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(2 * kPi * p);
            break;
        case Wave::Triangle:
            v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            break;
        case Wave::Saw:
            v = 2 * p - 1 - Blep(p, dt);
            break;
        case Wave::Square:
        case Wave::Pulse: {
            const double w = wave_ == Wave::Square ? 0.5 : width_;
            v = p < w ? 1.0 : -1.0;
            v += Blep(p, dt);
            // The falling edge sits at phase w, so the phase is shifted to bring that edge to 0;
            // adding 1 keeps fmod's argument from going negative. For w = 0.25 and p = 0.25 it
            // yields 0.
            v -= Blep(std::fmod(p + 1.0 - w, 1.0), dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return float(v);
}

// Dividing by a0 here spares Process a division per sample. The delay state is left alone, so a
// cutoff can be moved while the filter runs.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

void Biquad::SetLowPass(double f, double q) {
    // The clamp keeps w strictly between 0 and pi, where the sine is positive; q must be above 0.
    const double w = 2 * kPi * std::clamp(f, 10.0, kRate * 0.45) / kRate, c = std::cos(w),
                 a = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}
void Biquad::SetHighPass(double f, double q) {
    const double w = 2 * kPi * std::clamp(f, 10.0, kRate * 0.45) / kRate, c = std::cos(w),
                 a = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}
void Biquad::SetBandPass(double f, double q) {
    const double w = 2 * kPi * std::clamp(f, 10.0, kRate * 0.45) / kRate, c = std::cos(w),
                 a = std::sin(w) / (2 * q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}
Biquad Biquad::LowPass(double f, double q) {
    Biquad b;
    b.SetLowPass(f, q);
    return b;
}
Biquad Biquad::HighPass(double f, double q) {
    Biquad b;
    b.SetHighPass(f, q);
    return b;
}
Biquad Biquad::BandPass(double f, double q) {
    Biquad b;
    b.SetBandPass(f, q);
    return b;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return float(y);
}

float Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0) return 0;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // `length` is when the release starts. The inner call passes length + 1 so that it can't enter
    // this branch again. With attack 0.1, length 0.05 and release 0.1, the level at release is
    // 0.5, and at t = 0.1 it has fallen to 0.25.
    if (t > length) {
        // Release from wherever the envelope stood at `length`.
        const double atEnd = Adsr(length, attack, decay, sustain, release, length + 1);
        level = t - length >= release ? 0 : atEnd * (1 - (t - length) / release);
    }
    return float(level);
}

void MixInto(Samples& dst, const Samples& src, double atSeconds, float gain, bool wrap) {
    const long start = Frames(atSeconds);
    // Without wrap the destination grows to fit the tail; with wrap its size is the loop length
    // and must already be set.
    if (!wrap && start + long(src.size()) > long(dst.size()))
        dst.resize(size_t(start + long(src.size())), 0.0f);
    const long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + long(i);
        // C++ remainders keep the sign, hence the second step: with n = 100, -3 becomes 97 and 205
        // becomes 5.
        if (wrap) j = ((j % n) + n) % n;
        if (j >= 0 && j < n) dst[size_t(j)] += src[i] * gain;
    }
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : s)
            x *= peak / m;
}

void FadeIn(Samples& s, double seconds) {
    const size_t n = std::min(s.size(), size_t(Frames(seconds)));
    for (size_t i = 0; i < n; ++i)
        s[i] *= float(i) / float(n);
}

void FadeOut(Samples& s, double seconds) {
    const size_t n = std::min(s.size(), size_t(Frames(seconds)));
    for (size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= float(i) / float(n);
}

// Dividing by tanh(drive) keeps ±1 at ±1 while quieter samples are raised. Input beyond 1 can
// still come out above 1, up to 1 / tanh(drive).
void SoftClip(Samples& s, float drive) {
    const float norm = std::tanh(drive);
    for (float& x : s)
        x = std::tanh(x * drive) / norm;
}

void TrimTail(Samples& s, float floor) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < floor * m)
        --end;
    // Keeps up to 10 ms past the last sample above the floor, so the fade falls mainly on the
    // quiet tail.
    end = std::min(s.size(), end + size_t(Frames(0.01)));
    s.resize(end);
    FadeOut(s, 0.01);
}

void TrimHead(Samples& s, float floor) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    size_t start = 0;
    while (start < s.size() && std::fabs(s[start]) < floor * m)
        ++start;
    const size_t lead = size_t(Frames(0.001));
    start = start > lead ? start - lead : 0;
    s.erase(s.begin(), s.begin() + long(start));
    FadeIn(s, 0.001);
}

// The render should run past the loop by the fade length, and the fade must not exceed the loop.
// Output sample 0 is then render[loop], the natural successor of the last sample, render[loop -
// 1].
Samples Seamless(const Samples& render, double loopSeconds, double fadeSeconds) {
    const size_t loop = size_t(Frames(loopSeconds));
    const size_t fade = size_t(Frames(fadeSeconds));
    Samples out(render.begin(), render.begin() + long(std::min(loop, render.size())));
    out.resize(loop, 0.0f);
    for (size_t i = 0; i < fade && loop + i < render.size(); ++i) {
        // Equal-power crossfade: the overhang fades out over the start as the start fades in.
        const double x = double(i) / double(fade);
        const float in = float(std::sin(0.5 * kPi * x)), out2 = float(std::cos(0.5 * kPi * x));
        out[i] = out[i] * in + render[loop + i] * out2;
    }
    return out;
}

namespace {

// Every sample less the clip's mean.
void SubtractMean(Samples& s) {
    double mean = 0;
    for (float x : s)
        mean += x;
    mean /= double(std::max<size_t>(1, s.size()));
    for (float& x : s)
        x -= float(mean);
}

// One pass of a 25 Hz high-pass; for a loop the second of two passes around it, when the filter has
// settled into the loop's own cycle, so the end still flows into the start.
void RemoveDc(Samples& s, bool loop) {
    Biquad hp = Biquad::HighPass(25);
    if (loop)
        for (float x : s)
            hp.Process(x);
    for (float& x : s)
        x = hp.Process(x);
    // A constant shift moves both ends of the loop equally, so the join stays intact.
    if (loop) SubtractMean(s);
}

// What the high-pass leaves of a short clip's offset (and what an uneven knee adds) goes too; the
// ramps keep both ends at 0.
void RemoveMean(Samples& s) {
    // The mean goes first because subtracting it moves the ends off 0; the ramps then bring them
    // back.
    SubtractMean(s);
    FadeIn(s, 0.0005);
    FadeOut(s, 0.002);
}

// Identity up to `knee`, then a smooth curve that never passes `ceiling`.
float SoftKnee(float x, float knee, float ceiling) {
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float room = ceiling - knee;
    // The curve leaves the knee with slope 1, so there is no corner. With knee 0.6 and ceiling
    // 0.84, an input of 0.84 comes out near 0.78.
    const float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

// Brings the level up by `gain` and rounds off peaks above -1.5 dBFS with a soft knee (never clipped).
void ApplyGain(Samples& s, float gain) {
    constexpr float kCeiling = 0.84f;  // -1.5 dBFS
    for (float& x : s)
        x = SoftKnee(x * gain, 0.6f, kCeiling);
}

}  // namespace

Samples Master(Samples s, double loudnessDb, bool loop) {
    RemoveDc(s, loop);
    // Loops skip trimming and ramps, which would change their length or dent the join.
    if (!loop) {
        TrimHead(s, 0.01f);
        TrimTail(s, 3e-4f);
        RemoveMean(s);
    }
    const double rms = std::sqrt(LoudestMeanSquare(s));
    if (rms <= 0) return s;
    // Target level over measured level: -20 dB is 0.1, so an RMS of 0.05 gets a gain of 2. Peaks
    // rounded by the knee can leave the result slightly under the target.
    ApplyGain(s, float(std::pow(10.0, loudnessDb / 20) / rms));
    if (!loop) RemoveMean(s);
    return s;
}

// Levels by the mean square of the whole loop, not its loudest 100 ms, so one loud passage doesn't
// set the gain.
Samples MasterMusicLoop(Samples s, double loudnessDb) {
    RemoveDc(s, true);
    const double rms = std::sqrt(MeanSquare(s));
    if (rms <= 0) return s;
    ApplyGain(s, float(std::pow(10.0, loudnessDb / 20) / rms));
    return s;
}

bool WriteWav16(const std::string& path, const Samples& s, std::string& error, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    // Bytes go out lowest first, as WAV requires, whatever the host's byte order.
    auto u32 = [&f](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            f.put(char(x >> (8 * i)));
    };
    auto u16 = [&f](uint32_t x) {
        f.put(char(x));
        f.put(char(x >> 8));
    };
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float x : s) {
        // Clamping before scaling keeps the value within ±32767, so the 16-bit cast can't wrap
        // around.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        u16(uint32_t(uint16_t(int16_t(v))));
    }
    f.close();  // a full disk shows at the flush, not at the write
    if (!f) {
        error = "write failed for " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen
