// Shouts of the character and meows of the cat, by formant synthesis.
#include <algorithm>

#include "clips.h"
#include "instruments.h"

namespace soundgen {
namespace {

// A level contour: rise over `attack`, hold, then fall away from `fallFrom` (all as fractions).
std::function<float(double)> Contour(double attack, double fallFrom) {
    return [attack, fallFrom](double x) {
        if (x < attack) return float(x / attack);
        if (x < fallFrom) return 1.0f;
        const double k = (x - fallFrom) / (1 - fallFrom);
        return float((1 - k) * (1 - k));
    };
}

// A pitch contour through three points (start, peak at `peakAt`, end), smoothly.
std::function<double(double)> Pitch3(double start, double peak, double end, double peakAt) {
    return [=](double x) {
        if (x < peakAt) {
            const double k = x / peakAt;
            return Glide(start, peak, k * (2 - k));
        }
        const double k = (x - peakAt) / (1 - peakAt);
        return Glide(peak, end, k * k);
    };
}

// The character's battle cry as the next step begins: five takes of a short shout.
Samples AttackMan(int take) {
    Rng rng("AttackMan", take);
    struct Take {
        double length;
        double p0, p1, p2;   // pitch start, peak, end (Hz)
        char v0, v1;         // vowel glide
        double breathOnset;  // seconds of "h" before the voice
    };
    static const Take takes[] = {
        {0.42, 170, 235, 150, 'i', 'a', 0.05},  // "Hyah!"
        {0.38, 205, 215, 160, 'a', 'a', 0.07},  // "Haa!"
        {0.55, 160, 225, 140, 'o', 'a', 0.04},  // "Hoo-ah!"
        {0.30, 240, 250, 185, 'e', 'a', 0.03},  // "Ya!"
        {0.50, 185, 245, 150, 'e', 'o', 0.06},  // "Heyo!"
    };
    const Take& k = takes[(take - 1) % 5];
    VoiceDef v;
    v.length = k.length;
    v.pitch = Pitch3(k.p0, k.p1, k.p2, 0.3);
    v.vowel = VowelGlide(k.v0, k.v1, 0.1, 0.4);
    v.level = Contour(0.08, 0.55);
    v.breath = 0.12;
    v.roughness = 0.02;
    Samples voiced = Voice(rng, v);
    // The aspirated onset: breathy noise shaped by the first vowel.
    Samples out = Silence(k.breathOnset);
    const Vowel w = VowelOf(k.v0);
    Biquad a = Biquad::BandPass(w.f2, 3), b = Biquad::BandPass(w.f1, 2);
    Samples h = Silence(k.breathOnset + 0.05);
    for (size_t i = 0; i < h.size(); ++i) {
        const double x = double(i) / double(h.size());
        const float n = rng.Bipolar();
        h[i] = (0.5f * a.Process(n) + 0.5f * b.Process(n)) * float(std::sin(kPi * x));
    }
    MixInto(out, h, 0, 0.5f);
    MixInto(out, voiced, k.breathOnset, 1);
    SoftClip(out, 1.5f);
    Normalize(out, 0.9f);
    FadeIn(out, 0.001);
    TrimTail(out);
    return out;
}

// "Mi-a-ow": the pitch rises then falls while the mouth opens and closes. Take 5 is a short "mrrp".
Samples Cat(int take) {
    Rng rng("Cat", take);
    struct Take {
        double length, base, rise, fall;
        double roughness;
    };
    static const Take takes[] = {
        {0.62, 520, 1.35, 0.75, 0.01}, {0.48, 600, 1.25, 0.85, 0.01}, {0.75, 470, 1.45, 0.70, 0.015},
        {0.55, 650, 1.20, 0.80, 0.01}, {0.28, 560, 1.15, 1.05, 0.06},
    };
    const Take& k = takes[(take - 1) % 5];
    VoiceDef v;
    v.length = k.length;
    v.pitch = Pitch3(k.base, k.base * k.rise, k.base * k.fall, 0.35);
    const auto open = VowelGlide('m', 'e', 0.0, 0.18);
    const auto wide = VowelGlide('e', 'a', 0.18, 0.45);
    const auto close = VowelGlide('a', 'u', 0.55, 0.95);
    v.vowel = [=](double x) { return x < 0.18 ? open(x) : x < 0.5 ? wide(x) : close(x); };
    v.level = Contour(0.12, 0.5);
    v.breath = 0.06;
    v.formantScale = 1.55;
    v.roughness = k.roughness;
    Samples out = Voice(rng, v);
    Normalize(out, 0.85f);
    FadeIn(out, 0.001);
    TrimTail(out);
    return out;
}

}  // namespace

void AddVoiceClips(std::vector<ClipRecipe>& out) {
    for (int i = 1; i <= 5; ++i)
        out.push_back({"Effects", "AttackMan" + std::to_string(i), [i] { return AttackMan(i); }});
    for (int i = 1; i <= 5; ++i)
        out.push_back({"Effects", "Cat" + std::to_string(i), [i] { return Cat(i); }});
}

}  // namespace soundgen
