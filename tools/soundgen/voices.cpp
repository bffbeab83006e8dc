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

// The character's battle cry as the next step begins: five takes of a short shout, each in its own
// register and with its own shape, so that no two sound like one take re-pitched: a low clipped grunt,
// two two-beat cries on different beats, a high yelp that swells, and a long rising call.
Samples AttackMan(int take) {
    Rng rng("AttackMan", take);
    struct Take {
        double length;
        double p0, p1, p2;        // pitch start, peak, end (Hz)
        double peakAt;            // where the pitch peaks (fraction of the length)
        char v0, v1;              // vowel glide
        double breathOnset;       // seconds of "h" before the voice
        double attack, fallFrom;  // level contour (fractions)
        double dipAt;             // a second beat: the level dips here (0: one beat)
    };
    static const Take takes[] = {
        {0.46, 200, 250, 175, 0.5, 'i', 'a', 0.05, 0.06, 0.60,
         0.28},  // "Hi-yah!", a short beat then the long one
        {0.36, 118, 138, 100, 0.2, 'a', 'o', 0.08, 0.04, 0.25, 0},     // "Huh!", low and clipped
        {0.58, 150, 175, 140, 0.6, 'o', 'a', 0.04, 0.10, 0.75, 0.38},  // "Hoo-ah!", two beats
        {0.34, 290, 350, 300, 0.7, 'e', 'a', 0.03, 0.45, 0.80, 0},  // "Yaa!", a high yelp swelling to its end
        {0.50, 215, 300, 265, 0.8, 'e', 'o', 0.06, 0.30, 0.85, 0},  // "Heyo!", swelling and rising
    };
    const Take& k = takes[(take - 1) % 5];
    VoiceDef v;
    v.length = k.length;
    v.pitch = Pitch3(k.p0, k.p1, k.p2, k.peakAt);
    v.vowel = VowelGlide(k.v0, k.v1, 0.1, 0.4);
    const auto contour = Contour(k.attack, k.fallFrom);
    const double dipAt = k.dipAt;
    v.level = [contour, dipAt](double x) {
        if (dipAt <= 0) return contour(x);
        const double d = (x - dipAt) / 0.08;  // a short gap between the beats
        return contour(x) * float(1 - 0.75 * std::exp(-d * d));
    };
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
    return Master(std::move(out), kEffectLoudness, false);
}

// A meow: the mouth opens from a nasal "m" through "i" to a wide "a" and closes on "u" while the
// pitch climbs to its peak and falls away. The takes: a plain meow, a short high mew, a long
// plaintive meow with vibrato, a growly "mrrow", and a trilled "mrrp".
Samples Cat(int take) {
    Rng rng("Cat", take);
    struct Take {
        double length, start, peak, end, peakAt;
        double openAt, wideAt,
            closeFrom;  // vowel path: m -> i by openAt, -> a by wideAt, -> u from closeFrom
        double roughness, vibrato, tremolo;
    };
    static const Take takes[] = {
        {0.62, 480, 820, 430, 0.35, 0.15, 0.40, 0.60, 0.01, 0.0, 0},     // "meow"
        {0.30, 760, 1050, 820, 0.45, 0.12, 0.35, 0.70, 0.01, 0.0, 0},    // "mew"
        {0.95, 520, 900, 380, 0.30, 0.12, 0.30, 0.65, 0.012, 0.025, 0},  // "meeoooow"
        {0.58, 300, 620, 360, 0.50, 0.25, 0.55, 0.75, 0.08, 0.0, 24},    // "mrrow"
        {0.26, 420, 640, 700, 0.80, 0.30, 0.70, 0.95, 0.03, 0.0, 32},    // "mrrp"
    };
    const Take& k = takes[(take - 1) % 5];
    VoiceDef v;
    v.length = k.length;
    v.pitch = Pitch3(k.start, k.peak, k.end, k.peakAt);
    const auto open = VowelGlide('m', 'i', 0.0, k.openAt);
    const auto wide = VowelGlide('i', 'a', k.openAt, k.wideAt);
    const auto close = VowelGlide('a', 'u', k.closeFrom, 1.0);
    v.vowel = [=](double x) { return x < k.openAt ? open(x) : x < k.closeFrom ? wide(x) : close(x); };
    v.level = Contour(0.1, 0.55);
    v.breath = 0.08;
    v.formantScale = 1.35;
    v.formantQ = 0.45;
    v.roughness = k.roughness;
    v.vibratoHz = 6.5;
    v.vibratoDepth = k.vibrato;
    v.tremoloHz = k.tremolo;
    return Master(Voice(rng, v), kEffectLoudness, false);
}

}  // namespace

void AddVoiceClips(std::vector<ClipRecipe>& out) {
    for (int i = 1; i <= 5; ++i)
        out.push_back({"Effects", "AttackMan" + std::to_string(i), [i] { return AttackMan(i); }});
    for (int i = 1; i <= 5; ++i)
        out.push_back({"Effects", "Cat" + std::to_string(i), [i] { return Cat(i); }});
}

}  // namespace soundgen
