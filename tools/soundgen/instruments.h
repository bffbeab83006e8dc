// Instruments and sound parts built from the synth blocks: drums, notes, impacts, noise sweeps,
// metal and ice partials, and a formant voice for shouts and meows. Each returns a fresh buffer
// starting at its onset.
#pragma once

#include <functional>

#include "synth.h"

namespace soundgen {

// ---- drums ----
Samples Kick(double f0 = 150, double f1 = 48, double length = 0.32);
Samples Snare(Rng& rng, double length = 0.2);
Samples HiHat(Rng& rng, bool open);
Samples Clap(Rng& rng);
Samples Tom(double hz, double length = 0.3);

// ---- pitched notes ----
struct NoteDef {
    Wave wave = Wave::Saw;
    double hz = 440;
    double length = 0.25;  // held time; the release follows
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.08;
    double cutoff = 4000;  // low-pass, Hz
    double cutoffEnv = 0;  // extra cutoff at the attack, decaying with `decay`
    double vibratoHz = 0;
    double vibratoDepth = 0;  // in semitones
    double detune = 0;        // a second oscillator this many semitones apart (0: none)
};
Samples Note(const NoteDef& n);
// A plucked tone with an exponential decay (bass, arpeggios).
Samples Pluck(double hz, double length, Wave wave = Wave::Saw, double cutoff = 2500);
// A bell-like FM tone.
Samples Bell(double hz, double length, double ratio = 3.5, double index = 2.5);

// ---- noises and impacts ----
// Band-passed noise whose centre glides from f0 to f1, shaped by `envelope(t / length)`.
Samples NoiseSweep(Rng& rng, double length, double f0, double f1, double q,
                   const std::function<float(double)>& envelope);
// A sine whose pitch falls from f0 to f1: the body of thumps, kicks and booms.
Samples Thump(double f0, double f1, double length, double tau);
// Low-passed noise with a closing filter: crunch and rumble.
Samples NoiseBurst(Rng& rng, double length, double cutoff0, double cutoff1, double tau);
// Sparse random clicks, high-passed: sparks, crackle, debris.
Samples Crackle(Rng& rng, double length, double density, double tau, double highpass = 2000);
// Inharmonic decaying partials: metal clanks (ratios of a bar) or ice (random high partials).
Samples Metal(Rng& rng, double hz, double length, double tau);
Samples Ice(Rng& rng, double length, int shards);

// ---- voice ----
struct Vowel {
    double f1, f2, f3;
};
Vowel VowelOf(char v);  // 'a', 'e', 'i', 'o', 'u', 'm' (closed, nasal)
struct VoiceDef {
    double length = 0.5;
    std::function<double(double)> pitch;     // Hz at x = t / length
    std::function<Vowel(double)> vowel;      // formants at x
    std::function<float(double)> level;      // loudness at x
    double breath = 0.15;                    // aspiration mixed into the source
    double formantScale = 1;                 // > 1: a smaller head (cats)
    double roughness = 0;                    // random pitch jitter, as a fraction
    double formantQ = 1;                     // < 1: wider formants (a high voice keeps several harmonics)
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    double tremoloHz = 0;                    // a purr or trill: the level pulsing at this rate (0: none)
};
Samples Voice(Rng& rng, const VoiceDef& v);
// Formants moving from one vowel to another over [x0, x1].
std::function<Vowel(double)> VowelGlide(char from, char to, double x0, double x1);

}  // namespace soundgen
