/*
 * Renders sounds sample by sample into buffers that Silence creates from a length in seconds,
 * shaping oscillators and filtered noise with decay envelopes. Kick and Tom build on Thump, Pluck
 * fills a NoteDef for Note, and Voice takes its pitch, vowel and level from callbacks, for which
 * VowelGlide can supply the vowel. Oscillators, filters and phase counters are local to a call but
 * carry state from one sample to the next, so samples must be computed in order. Noise comes from
 * the caller's Rng, so changing the number of draws in one sound alters later sounds that share
 * the generator.
 */
#include "instruments.h"

#include <algorithm>

namespace soundgen {

Samples Kick(double f0, double f1, double length) {
    Samples s = Thump(f0, f1, length, length * 0.35);
    // A short click on top gives the beater's attack.
    Osc click(Wave::Sine);
    // The click fades linearly to nothing over 6 ms, so it ends without a step. The writes are not
    // bounds-checked, so length must be at least 6 ms.
    for (int i = 0; i < Frames(0.006); ++i)
        s[size_t(i)] += 0.35f * click.Next(1800) * (1 - float(i) / Frames(0.006));
    return s;
}

Samples Snare(Rng& rng, double length) {
    Samples s = Silence(length);
    Biquad hp = Biquad::HighPass(900), bp = Biquad::BandPass(3500, 0.8);
    Osc body(Wave::Triangle);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const float n = rng.Bipolar();
        // Both filters get the same draw n, so their outputs are two colourings of one noise
        // signal.
        const float noise = 0.6f * hp.Process(n) + 0.5f * bp.Process(n);
        // The drum body drops from 240 to 180 Hz in 50 ms; the min holds it at 180 afterwards.
        const float tone = body.Next(Glide(240, 180, std::min(1.0, t / 0.05)));
        s[i] = noise * Decay(t, length * 0.3) + 0.6f * tone * Decay(t, 0.03);
    }
    return s;
}

Samples HiHat(Rng& rng, bool open) {
    const double length = open ? 0.3 : 0.06;
    Samples s = Silence(length);
    Biquad hp = Biquad::HighPass(7000), bp = Biquad::BandPass(10000, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const float n = rng.Bipolar();
        // The decay time follows the length: 0.015 s in a 0.06 s closed hat, 0.09 s in a 0.3 s
        // open one.
        s[i] = (0.7f * hp.Process(n) + 0.4f * bp.Process(n)) * Decay(t, open ? 0.09 : 0.015);
    }
    return s;
}

Samples Clap(Rng& rng) {
    Samples s = Silence(0.25);
    Biquad bp = Biquad::BandPass(1400, 1.5);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Three quick smacks, then the room's tail.
        float env = Decay(t, 0.06) * 0.6f;
        // Each smack lasts 10 ms and restarts its own decay, leaving a 1 ms gap before the next.
        // At t = 0.012 only the second one adds to the tail, with Decay(0.001, 0.004).
        for (double at : {0.0, 0.011, 0.022})
            env += (t >= at && t < at + 0.01) ? Decay(t - at, 0.004) : 0.0f;
        s[i] = bp.Process(rng.Bipolar()) * env * 1.5f;
    }
    return s;
}

Samples Tom(double hz, double length) {
    // The pitch settles on hz from 1.4 times above: a 100 Hz tom starts at 140 Hz.
    return Thump(hz * 1.4, hz, length, length * 0.4);
}

Samples Note(const NoteDef& n) {
    // The release comes after the held time, so the buffer has to hold both.
    Samples s = Silence(n.length + n.release);
    Osc a(n.wave), b(n.wave, 0.37);
    Biquad lp;
    Osc lfo(Wave::Sine);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Vibrato fades in over the first 150 ms, which leaves the onset in tune.
        const double vib =
            n.vibratoDepth > 0 ? n.vibratoDepth * lfo.Next(n.vibratoHz) * std::min(1.0, t / 0.15) : 0;
        // Semitones become a frequency ratio: 12 doubles the pitch, 1 multiplies it by about
        // 1.059. The detuned oscillator starts from this hz, so it follows the vibrato too.
        const double hz = n.hz * std::pow(2.0, vib / 12.0);
        float v = a.Next(hz);
        if (n.detune != 0) v = 0.6f * v + 0.6f * b.Next(hz * std::pow(2.0, n.detune / 12.0));
        // The cutoff is refreshed every 32 samples to save work. Sample 0 is included, so the
        // filter is set up before its first Process.
        if (i % 32 == 0) lp.SetLowPass(n.cutoff + n.cutoffEnv * Decay(t, n.decay), 0.9);
        s[i] = lp.Process(v) * Adsr(t, n.attack, n.decay, n.sustain, n.release, n.length);
    }
    return s;
}

Samples Pluck(double hz, double length, Wave wave, double cutoff) {
    NoteDef n;
    n.wave = wave;
    n.hz = hz;
    n.length = length;
    n.attack = 0.002;
    n.decay = length * 0.5;
    // With no sustain the tone dies away while still held, and the filter closes with it: a cutoff
    // of 2500 starts from 2500 + 3750 = 6250 Hz.
    n.sustain = 0.0;
    n.release = 0.05;
    n.cutoff = cutoff;
    n.cutoffEnv = cutoff * 1.5;
    return Note(n);
}

Samples Bell(double hz, double length, double ratio, double index) {
    Samples s = Silence(length);
    Osc mod(Wave::Sine);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The modulation fades a little sooner than the amplitude (0.3 against 0.35 of the
        // length), so the tone gets purer as it rings out.
        const double m = mod.Next(hz * ratio) * index * Decay(t, length * 0.3);
        phase += hz / kRate;
        s[i] = float(std::sin(2 * kPi * phase + m)) * AttackDecay(t, 0.002, length * 0.35);
    }
    return s;
}

Samples NoiseSweep(Rng& rng, double length, double f0, double f1, double q,
                   const std::function<float(double)>& envelope) {
    Samples s = Silence(length);
    Biquad bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = double(i) / double(s.size());
        // x runs from 0 up to just below 1, and the centre frequency moves in steps of 16 samples.
        if (i % 16 == 0) bp.SetBandPass(Glide(f0, f1, x), q);
        s[i] = bp.Process(rng.Bipolar()) * envelope(x);
    }
    return s;
}

Samples Thump(double f0, double f1, double length, double tau) {
    Samples s = Silence(length);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The pitch falls fast at first, like a struck membrane.
        const double hz = f1 + (f0 - f1) * std::exp(-t / (length * 0.15));
        // Phase is summed in cycles because hz changes with each sample; sin(2 * kPi * hz * t)
        // would bend the pitch wrongly. For a default Kick the fall has a time constant of 0.048
        // s, so at that moment hz is 48 + 102 * 0.368, about 85.5.
        phase += hz / kRate;
        s[i] = float(std::sin(2 * kPi * phase)) * AttackDecay(t, 0.002, tau);
    }
    return s;
}

Samples NoiseBurst(Rng& rng, double length, double cutoff0, double cutoff1, double tau) {
    Samples s = Silence(length);
    Biquad lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        if (i % 16 == 0) lp.SetLowPass(Glide(cutoff0, cutoff1, t / length), 0.8);
        s[i] = lp.Process(rng.Bipolar()) * AttackDecay(t, 0.001, tau);
    }
    return s;
}

Samples Crackle(Rng& rng, double length, double density, double tau, double highpass) {
    Samples s = Silence(length);
    Biquad hp = Biquad::HighPass(highpass);
    float click = 0, target = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // density is in sparks per second, so dividing by kRate gives the chance per sample, which
        // thins out with tau.
        if (rng.Uniform() < density / kRate * Decay(t, tau))
            target = rng.Range(0.4f, 1.0f) * (rng.Uniform() < 0.5f ? -1 : 1);
        // Each spark rises over a few samples and dies away: a crackle, not a row of discontinuities.
        click += 0.35f * (target - click);
        // The target shrinks while click chases it. From a target of 1, click goes 0.35, 0.51,
        // 0.55, 0.54 and then falls.
        target *= 0.8f;
        // The added noise is scaled by click, so the gaps between sparks stay quiet.
        s[i] = hp.Process(click + 0.05f * rng.Bipolar() * click);
    }
    return s;
}

Samples Metal(Rng& rng, double hz, double length, double tau) {
    Samples s = Silence(length);
    // Free-bar modes, slightly mistuned so repeats differ.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.3};
    for (int k = 0; k < 5; ++k) {
        // The mistuning is drawn before the skip below, so each call uses the same number of draws
        // whatever hz is.
        const double f = hz * ratios[k] * rng.Range(0.98f, 1.02f);
        // Partials near or above half the sample rate would alias to wrong pitches.
        if (f > kRate * 0.45) continue;
        const float amp = 1.0f / float(k + 1);
        // Higher modes are weaker and die sooner: k = 4 has amplitude 1/5 and decay tau / 3.4.
        const double kt = tau / (1 + 0.6 * k);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            s[i] += amp * float(std::sin(2 * kPi * f * t)) * AttackDecay(t, 0.0005, kt);
        }
    }
    return s;
}

Samples Ice(Rng& rng, double length, int shards) {
    Samples s = Silence(length);
    for (int k = 0; k < shards; ++k) {
        // The power pushes starts toward zero: a draw of 0.5 gives about 0.17 of the length, and
        // none starts after 0.6.
        const double at = length * 0.6 * std::pow(rng.Uniform(), 1.8);  // dense at the start
        const double f = rng.Range(2200, 7500);
        const double tau = rng.Range(0.02f, 0.12f);
        const float amp = rng.Range(0.2f, 1.0f) * float(1.0 - at / length);
        for (int i = 0; i < Frames(tau * 5); ++i) {
            const size_t j = size_t(Frames(at) + i);
            // A late shard may outlast the buffer, so its tail is cut off.
            if (j >= s.size()) break;
            const double t = double(i) / kRate;
            s[j] += amp * float(std::sin(2 * kPi * f * t) + 0.4 * std::sin(2 * kPi * f * 2.32 * t)) *
                    Decay(t, tau);
        }
    }
    return s;
}

Vowel VowelOf(char v) {
    switch (v) {
        case 'a':
            return {800, 1200, 2800};
        case 'e':
            return {500, 1850, 2600};
        case 'i':
            return {300, 2300, 3000};
        case 'o':
            return {480, 820, 2700};
        case 'u':
            return {330, 700, 2500};
        default:
            return {250, 1100, 2400};  // 'm': lips closed, a dull hum
    }
}

std::function<Vowel(double)> VowelGlide(char from, char to, double x0, double x1) {
    const Vowel a = VowelOf(from), b = VowelOf(to);
    // The vowels are captured by value, so the returned function can outlive this call. x0 and x1
    // must differ, as their difference is the divisor.
    return [a, b, x0, x1](double x) {
        const double k = std::clamp((x - x0) / (x1 - x0), 0.0, 1.0);
        // Smoothstep eases the movement in and out: k = 0.25 gives 0.156, k = 0.5 gives 0.5.
        const double s = k * k * (3 - 2 * k);
        return Vowel{Lerp(a.f1, b.f1, s), Lerp(a.f2, b.f2, s), Lerp(a.f3, b.f3, s)};
    };
}

// A source of sawtooth plus breath noise runs through three parallel band-passes, one per formant.
// pitch, vowel and level have no defaults and must be set, since calling an empty std::function
// throws.
Samples Voice(Rng& rng, const VoiceDef& v) {
    Samples s = Silence(v.length);
    Osc glottis(Wave::Saw), vib(Wave::Sine), trem(Wave::Sine);
    Biquad tilt = Biquad::LowPass(3500, 0.6);
    Biquad f1, f2, f3;
    float jitter = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = double(i) / double(s.size());
        // Each jitter value is held for 64 samples, which makes the pitch waver rather than turn
        // to noise.
        if (i % 64 == 0) jitter = float(v.roughness) * rng.Bipolar();
        const double wobble = v.vibratoDepth > 0 ? v.vibratoDepth * vib.Next(v.vibratoHz) : 0;
        // Breath is added after the tilt filter, so the low-pass does not dull it.
        const float src =
            tilt.Process(glottis.Next(v.pitch(x) * (1 + jitter + wobble))) + float(v.breath) * rng.Bipolar();
        if (i % 16 == 0) {
            const Vowel w = v.vowel(x);
            f1.SetBandPass(w.f1 * v.formantScale, 6 * v.formantQ);
            f2.SetBandPass(w.f2 * v.formantScale, 10 * v.formantQ);
            f3.SetBandPass(w.f3 * v.formantScale, 14 * v.formantQ);
        }
        // The sine moves the level between 0.1 and 1.0, so a purr never goes fully silent between
        // pulses.
        const float pulse = v.tremoloHz > 0 ? 0.55f + 0.45f * trem.Next(v.tremoloHz) : 1.0f;
        s[i] =
            (1.0f * f1.Process(src) + 0.6f * f2.Process(src) + 0.25f * f3.Process(src)) * v.level(x) * pulse;
    }
    return s;
}

}  // namespace soundgen
