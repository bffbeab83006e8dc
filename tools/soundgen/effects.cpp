// Sound effects: jingles, impacts, machines, weather and magic.
#include <algorithm>

#include "clips.h"
#include "instruments.h"

namespace soundgen {
namespace {

// Every one-shot ends the same way: the common loudness, no DC, no click at the first frame, no
// silent tail.
Samples Finish(Samples s, double loudness = kEffectLoudness) {
    return Master(std::move(s), loudness, false);
}

// ---- jingles -----------------------------------------------------------------------------------

// A quick rising arpeggio into a bright held chord with a sparkle on top.
Samples Win() {
    Samples out = Silence(1.5);
    const int run[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        NoteDef n{Wave::Square, NoteHz(run[k]), 0.07, 0.003, 0.05, 0.5, 0.05, 5000};
        MixInto(out, Note(n), 0.09 * k, 0.35f);
        MixInto(out, Pluck(NoteHz(run[k] - 12), 0.15, Wave::Triangle, 3000), 0.09 * k, 0.3f);
    }
    for (int note : {84, 88, 91}) {
        NoteDef n{Wave::Square, NoteHz(note), 0.5, 0.005, 0.15, 0.6, 0.35, 4500, 2000, 5.5, 0.12};
        n.wave = Wave::Pulse;
        MixInto(out, Note(n), 0.38, 0.22f);
    }
    MixInto(out, Pluck(NoteHz(60), 0.6, Wave::Triangle, 2000), 0.38, 0.4f);
    Rng rng("Win");
    MixInto(out, Kick(140, 55, 0.25), 0.38, 0.5f);
    MixInto(out, Clap(rng), 0.38, 0.25f);
    const int sparkle[] = {96, 100, 103, 108, 103, 108};
    for (int k = 0; k < 6; ++k)
        MixInto(out, Bell(NoteHz(sparkle[k]), 0.35, 2.0, 1.2), 0.42 + 0.055 * k, 0.12f);
    return Finish(out);
}

// A sad muted horn, "wah wah wah waaah", each note opening and closing its filter.
Samples Lose() {
    Samples out = Silence(1.8);
    const int notes[] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        const double length = last ? 0.85 : 0.24;
        Samples s = Silence(length + 0.12);
        Osc a(Wave::Saw), b(Wave::Saw, 0.5), lfo(Wave::Sine);
        Biquad lp;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            double hz = NoteHz(notes[k]);
            if (last) {
                hz *= std::pow(
                    2.0,
                    (0.25 * lfo.Next(5.0) * std::min(1.0, t / 0.2) - 1.2 * std::max(0.0, t - 0.55)) / 12);
            }
            const double x = std::min(1.0, t / length);
            const double wah = last ? Hump(std::min(t, 0.3), 0.6) + 0.4 : Hump(t, length);
            if (i % 32 == 0) lp.SetLowPass(350 + 1600 * wah, 2.0);
            const float env = Adsr(t, 0.02, 0.1, 0.8, 0.1, length) * float(last ? 1.0 - 0.4 * x : 1.0);
            s[i] = lp.Process(0.5f * a.Next(hz) + 0.5f * b.Next(hz * 1.004)) * env;
        }
        MixInto(out, s, 0.3 * k, 1);
    }
    SoftClip(out, 1.3f);
    return Finish(out);
}

// ---- the player's remote and the character -----------------------------------------------------

// Electricity building up: a buzz rising in pitch and brightness, crackling harder, then a zap.
Samples ElectrikCharge() {
    Rng rng("ElectrikCharge");
    const double length = 0.85;
    Samples out = Silence(length);
    Osc saw(Wave::Saw), sub(Wave::Square), ring(Wave::Sine);
    Biquad lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        const double hz = Glide(60, 420, x);
        if (i % 32 == 0) lp.SetLowPass(Glide(500, 7000, x), 1.5);
        const float buzz =
            (0.7f * saw.Next(hz) + 0.4f * sub.Next(hz * 0.5)) * (0.6f + 0.4f * ring.Next(Glide(25, 90, x)));
        const float env = float(std::pow(x, 0.6)) * (x > 0.9 ? float((1 - x) / 0.1) : 1.0f);
        out[i] = lp.Process(buzz) * env * 0.6f;
    }
    Samples sparks = Crackle(rng, length, 500, 10, 1500);
    for (size_t i = 0; i < sparks.size(); ++i)
        sparks[i] *= float(0.2 + 0.8 * double(i) / double(sparks.size()));
    MixInto(out, sparks, 0, 0.8f);
    MixInto(out, NoiseSweep(rng, 0.12, 5000, 1500, 1.0, [](double x) { return float(1 - x); }), 0.74, 0.9f);
    SoftClip(out, 1.8f);
    return Finish(out);
}

// A plastic remote button: the press and, a moment later, the softer release.
Samples PushOnOff() {
    Rng rng("PushOnOff");
    Samples out = Silence(0.14);
    for (int k = 0; k < 2; ++k) {
        const double at = k == 0 ? 0.0 : 0.075;
        const float gain = k == 0 ? 1.0f : 0.55f;
        Samples c = Silence(0.05);
        Biquad body = Biquad::BandPass(k == 0 ? 2400 : 2900, 6),
               low = Biquad::BandPass(k == 0 ? 180 : 220, 3);
        for (size_t i = 0; i < c.size(); ++i) {
            const double t = double(i) / kRate;
            const float impulse = i < 40 ? rng.Bipolar() : 0.0f;
            c[i] = 4.0f * body.Process(impulse) * Decay(t, 0.008) +
                   6.0f * low.Process(impulse) * Decay(t, 0.015) + impulse * 0.3f;
        }
        MixInto(out, c, at, gain);
    }
    return Finish(out);
}

// A cartoon glide up ("bwoop") or down, wobbling as it goes.
Samples Glider(double from, double to, const char* seed) {
    Rng rng(seed);
    const double length = 0.5;
    Samples out = Silence(length);
    Osc a(Wave::Triangle), b(Wave::Sine), wob(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        const double hz = Glide(from, to, x) * (1 + 0.03 * wob.Next(14) * x);
        const float env = AttackDecay(t, 0.015, 0.5) * float(x > 0.85 ? (1 - x) / 0.15 : 1.0);
        out[i] = (0.7f * a.Next(hz) + 0.35f * b.Next(hz * 1.5)) * env;
    }
    MixInto(out, Bell(to * 2, 0.2, 2.0, 1.0), 0.32, 0.15f);
    return Finish(out);
}

// ---- robots ------------------------------------------------------------------------------------

// Three bright rising beeps and a little trill: a robot won over.
Samples RobotHappy() {
    Samples out = Silence(0.55);
    const int notes[] = {76, 83, 88};
    for (int k = 0; k < 3; ++k) {
        NoteDef n{Wave::Pulse, NoteHz(notes[k]), 0.07, 0.002, 0.04, 0.7, 0.03, 6000};
        MixInto(out, Note(n), 0.1 * k, 0.5f);
    }
    for (int k = 0; k < 4; ++k) {
        NoteDef n{Wave::Square, NoteHz(k % 2 ? 91 : 88), 0.035, 0.002, 0.02, 0.8, 0.02, 6000};
        MixInto(out, Note(n), 0.32 + 0.045 * k, 0.35f);
    }
    // A gentle ring modulation gives the beeps their circuit-board voice.
    Osc ring(Wave::Sine);
    for (float& x : out)
        x *= 0.75f + 0.25f * ring.Next(70);
    return Finish(out);
}

// Dizzy: a wobbling "boi-oi-oing" sinking in pitch, with a tweet circling above.
Samples RobotStun() {
    const double length = 0.8;
    Samples out = Silence(length);
    Osc tone(Wave::Triangle), wob(Wave::Sine), tweet(Wave::Sine), tw(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        const double hz = Glide(650, 300, x) * (1 + 0.18 * wob.Next(Glide(14, 6, x)));
        const double th = 2600 * (1 + 0.08 * tw.Next(9));
        const float env = AttackDecay(t, 0.01, 0.45);
        out[i] = 0.8f * tone.Next(hz) * env + 0.18f * tweet.Next(th) * Hump(t, length);
    }
    return Finish(out);
}

// A menacing growl under a descending two-tone alarm.
Samples RobotKiller() {
    const double length = 0.8;
    Samples out = Silence(length);
    Osc g1(Wave::Saw), g2(Wave::Saw), lfo(Wave::Sine), alarm(Wave::Square), ring(Wave::Sine);
    Biquad lp, alp = Biquad::LowPass(3000);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        const float l = lfo.Next(7);
        if (i % 32 == 0) lp.SetLowPass(300 + 500 * (0.5 + 0.5 * l), 4);
        const float growl = lp.Process(0.5f * g1.Next(55) + 0.5f * g2.Next(58.5)) * (0.6f + 0.4f * l);
        const double ah = (int(t / 0.12) % 2 ? 660 : 880) * Glide(1.0, 0.7, x);
        const float al = alp.Process(alarm.Next(ah)) * (0.5f + 0.5f * ring.Next(45));
        out[i] = (0.9f * growl + 0.35f * al) * Adsr(t, 0.01, 0.1, 0.85, 0.15, length - 0.15);
    }
    SoftClip(out, 2.5f);
    return Finish(out);
}

// A burst of television static with mains hum.
Samples TvGreyness() {
    Rng rng("TvGreyness");
    const double length = 0.45;
    Samples out = Silence(length);
    Biquad bp = Biquad::BandPass(3000, 0.5), hum = Biquad::BandPass(1000, 2);
    Osc buzz(Wave::Saw);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const float flutter = 0.7f + 0.3f * float(std::sin(2 * kPi * 23 * t));
        out[i] = (bp.Process(rng.Bipolar()) * flutter + 0.25f * hum.Process(buzz.Next(100))) *
                 Adsr(t, 0.005, 0.05, 0.8, 0.1, length - 0.1);
    }
    MixInto(out, Crackle(rng, length, 120, 1, 3000), 0, 0.5f);
    return Finish(out);
}

// A picture tube switching off: a whine collapsing to nothing, a thunk, a last crackle.
Samples SwitchOffTv() {
    Rng rng("SwitchOffTv1");
    const double length = 0.5;
    Samples out = Silence(length);
    Osc whine(Wave::Sine), zap(Wave::Saw);
    Biquad lp = Biquad::LowPass(2500);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = std::min(1.0, t / 0.3);
        const float w = whine.Next(Glide(3200, 60, x)) * float(1 - x);
        const float z = lp.Process(zap.Next(Glide(900, 40, x))) * Decay(t, 0.12);
        out[i] = 0.5f * w + 0.5f * z;
    }
    MixInto(out, Thump(110, 40, 0.3, 0.07), 0, 0.8f);
    MixInto(out, Crackle(rng, 0.1, 300, 1, 2500), 0, 0.4f);
    return Finish(out);
}

// A robot shutting down in a glitch: its voice tone drops, stutters, crushes and cuts out, and it
// ends in a clunk, a fizzle, a last beep or a dying hum. Each take is its own sequence of those.
Samples DeathRobot(int take) {
    Rng rng("DeathRobot", take);
    enum Contour { TapeStop, Steps, Warble, RiseAndCut };
    enum Ending { Clunk, Fizzle, LastBeep, Hum };
    struct Take {
        double length;
        Contour contour;
        double f0, f1;
        Wave wave;
        double gateHz;     // glitch drop-outs a second (0: none)
        int crush;         // sample-and-hold factor (1: clean)
        int stutters;      // repeats of one slice
        double stutterAt;  // where the slice starts, in seconds
        double slice;      // slice length, seconds
        Ending ending;
    };
    static const Take takes[] = {
        {0.60, TapeStop, 520, 40, Wave::Saw, 0, 1, 4, 0.10, 0.045, Clunk},
        {0.75, Steps, 900, 110, Wave::Square, 9, 1, 0, 0, 0, LastBeep},
        {0.55, Warble, 380, 60, Wave::Saw, 0, 6, 6, 0.05, 0.025, Fizzle},
        {0.85, RiseAndCut, 300, 1400, Wave::Pulse, 0, 1, 3, 0.42, 0.06, Clunk},
        {0.50, TapeStop, 760, 55, Wave::Square, 14, 3, 0, 0, 0, Hum},
        {0.70, Steps, 640, 80, Wave::Saw, 0, 8, 8, 0.18, 0.02, Fizzle},
        {0.90, Warble, 240, 45, Wave::Pulse, 5, 1, 2, 0.30, 0.09, Hum},
        {0.45, RiseAndCut, 500, 2200, Wave::Saw, 0, 4, 5, 0.20, 0.03, LastBeep},
        {0.80, TapeStop, 1100, 70, Wave::Pulse, 7, 2, 3, 0.05, 0.07, Fizzle},
        {0.65, Steps, 420, 150, Wave::Pulse, 0, 1, 10, 0.12, 0.015, Clunk},
        {0.95, Warble, 600, 35, Wave::Saw, 11, 5, 0, 0, 0, Clunk},
        {0.58, RiseAndCut, 180, 900, Wave::Square, 4, 10, 4, 0.26, 0.04, Hum},
    };
    const Take& k = takes[(take - 1) % 12];
    Samples tone = Silence(k.length);
    Osc osc(k.wave), wob(Wave::Sine);
    osc.SetPulseWidth(0.3);
    Biquad lp;
    double stepHz = k.f0;
    const int stepFrames = Frames(rng.Range(0.05f, 0.09f));
    const double cut = 0.7;  // RiseAndCut: where the voice snaps off
    float held = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        const double t = double(i) / kRate, x = t / k.length;
        double hz = k.f0;
        switch (k.contour) {
            case TapeStop:
                hz = Glide(k.f0, k.f1, std::pow(x, 1.8));
                break;
            case Steps:
                if (i % size_t(stepFrames) == 0) stepHz = Glide(k.f0, k.f1, x) * rng.Range(0.8f, 1.25f);
                hz = stepHz;
                break;
            case Warble:
                hz = Glide(k.f0, k.f1, x) * (1 + (0.06 + 0.3 * x) * wob.Next(Glide(18, 5, x)));
                break;
            case RiseAndCut:
                hz = x < cut ? Glide(k.f0, k.f1, x / cut) : k.f1 * 0.25;
                break;
        }
        if (i % 32 == 0) lp.SetLowPass(Glide(6000, 500, x), 1.4);
        float v = lp.Process(osc.Next(hz));
        if (k.crush > 1) {
            // Sample-and-hold and a few bits: the circuit losing its grip.
            if (i % size_t(k.crush) == 0) held = std::round(v * 6) / 6;
            v = 0.6f * held + 0.4f * v;
        }
        float env = float(1 - 0.6 * x);
        if (k.contour == RiseAndCut && x >= cut) env = float(0.5 * Decay(t - cut * k.length, 0.04));
        tone[i] = v * env * 0.5f;
    }
    // Drop-outs: short gaps at random moments, each with 2 ms edges.
    if (k.gateHz > 0) {
        const int gaps = int(k.gateHz * k.length);
        for (int g = 0; g < gaps; ++g) {
            const size_t at = size_t(Frames(rng.Range(0.05f, float(k.length - 0.05)))),
                         len = size_t(Frames(rng.Range(0.012f, 0.04f))), edge = size_t(Frames(0.002));
            for (size_t i = 0; i < len + 2 * edge && at + i < tone.size(); ++i) {
                const float down = i < edge         ? float(i) / float(edge)
                                   : i < edge + len ? 1.0f
                                                    : float(len + 2 * edge - i) / float(edge);
                tone[at + i] *= 1 - down;
            }
        }
    }
    // Stutter: one slice repeated over what follows, each copy with faded edges.
    if (k.stutters > 0) {
        const size_t from = size_t(Frames(k.stutterAt)), len = size_t(Frames(k.slice)),
                     edge = size_t(Frames(0.002));
        const Samples slice(tone.begin() + long(from),
                            tone.begin() + long(std::min(tone.size(), from + len)));
        for (int r = 1; r <= k.stutters; ++r) {
            const size_t at = from + size_t(r) * slice.size();
            for (size_t i = 0; i < slice.size() && at + i < tone.size(); ++i) {
                const float w =
                    std::min({1.0f, float(i) / float(edge), float(slice.size() - i) / float(edge)});
                tone[at + i] = tone[at + i] * (1 - w) + slice[i] * w * float(1 - 0.08 * r);
            }
        }
    }
    FadeOut(tone, 0.03);
    Samples out = tone;
    const double end = k.length * (k.contour == RiseAndCut ? cut : 0.85);
    switch (k.ending) {
        case Clunk:
            MixInto(out, Thump(rng.Range(120, 170), 40, 0.3, 0.07), end, 0.9f);
            MixInto(out, Metal(rng, rng.Range(250, 500), 0.35, 0.08), end, 0.3f);
            break;
        case Fizzle:
            MixInto(out,
                    NoiseSweep(rng, 0.35, 5000, 800, 1.2, [](double x) { return float((1 - x) * (1 - x)); }),
                    end, 0.6f);
            MixInto(out, Crackle(rng, 0.3, 250, 0.1, 2500), end, 0.3f);
            break;
        case LastBeep: {
            NoteDef beep{Wave::Square, rng.Range(1200, 1900), 0.06, 0.002, 0.03, 0.8, 0.02, 5000};
            MixInto(out, Note(beep), end + 0.06, 0.35f);
            MixInto(out, Thump(90, 45, 0.2, 0.05), end, 0.5f);
            break;
        }
        case Hum: {
            Samples hum = Silence(0.45);
            Osc h(Wave::Saw);
            Biquad hlp = Biquad::LowPass(400);
            for (size_t i = 0; i < hum.size(); ++i) {
                const double t = double(i) / kRate;
                hum[i] = hlp.Process(h.Next(Glide(100, 30, t / 0.45))) * float(1 - t / 0.45) *
                         AttackDecay(t, 0.01, 0.2);
            }
            MixInto(out, hum, end - 0.05, 0.7f);
            break;
        }
    }
    SoftClip(out, 1.4f);
    return Finish(out);
}

// ---- impacts and explosions --------------------------------------------------------------------

// A punch: the swing's air, the slap of the contact and the body's low thud, weighted differently
// for each take: a quick jab, a heavy hook with a lead-in, a double smack.
Samples Punch(int take) {
    Rng rng("Punch", take);
    auto slap = [&rng](double hz, double tau, double length) {
        Samples s = Silence(length);
        Biquad bp = Biquad::BandPass(hz, 1.1), hp = Biquad::HighPass(hz * 1.8);
        for (size_t i = 0; i < s.size(); ++i) {
            const float n = rng.Bipolar();
            s[i] =
                (1.2f * bp.Process(n) + 0.5f * hp.Process(n)) * AttackDecay(double(i) / kRate, 0.0008, tau);
        }
        return s;
    };
    Samples out = Silence(0.5);
    switch ((take - 1) % 3) {
        case 0:  // jab: tight and bright
            MixInto(out, slap(2400, 0.008, 0.05), 0, 1.0f);
            MixInto(out, Thump(220, 90, 0.16, 0.035), 0.002, 0.9f);
            MixInto(out, NoiseBurst(rng, 0.08, 5000, 800, 0.015), 0, 0.5f);
            break;
        case 1:  // hook: air rushing in, then a deep body blow with a crunch
            MixInto(out, NoiseSweep(rng, 0.09, 500, 1800, 1.4, [](double x) { return float(x * x); }), 0,
                    0.35f);
            MixInto(out, slap(1300, 0.012, 0.06), 0.085, 0.9f);
            MixInto(out, Thump(120, 38, 0.38, 0.11), 0.087, 1.2f);
            MixInto(out, NoiseBurst(rng, 0.2, 2500, 200, 0.04), 0.085, 0.7f);
            break;
        default:  // double smack: a glancing slap, then the full hit, both dry and high in the body
            MixInto(out, slap(3400, 0.006, 0.04), 0, 0.7f);
            MixInto(out, Thump(300, 170, 0.08, 0.015), 0, 0.35f);
            MixInto(out, slap(2000, 0.012, 0.06), 0.11, 1.0f);
            MixInto(out, Thump(260, 105, 0.3, 0.06), 0.112, 0.8f);
            MixInto(out, Crackle(rng, 0.08, 400, 0.03, 3000), 0.11, 0.35f);
            break;
    }
    SoftClip(out, 2.0f);
    return Finish(out);
}

// Air cut by something flying past: a body of low air and a hiss on top, both swept up as it nears
// and down as it leaves (a pass-by), rising faster than it falls, with a faint whistle of the edge.
Samples Whoosh(const char* seed, double length, double f0, double f1, double q) {
    Rng rng(seed);
    Samples out = Silence(length);
    Biquad body, air, edge;
    const double peakAt = 0.4;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = double(i) / double(out.size());
        // The pitch rises to f1 at the pass and falls back below f0.
        const double f =
            x < peakAt ? Glide(f0, f1, x / peakAt) : Glide(f1, f0 * 0.7, (x - peakAt) / (1 - peakAt));
        if (i % 16 == 0) {
            body.SetBandPass(f, q);
            air.SetBandPass(f * 3.2, q * 0.8);
            edge.SetBandPass(f * 1.9, 12);
        }
        const double rise = x < peakAt ? x / peakAt : 1 - (x - peakAt) / (1 - peakAt);
        const float env = float(std::pow(std::sin(0.5 * kPi * rise), x < peakAt ? 2.0 : 1.3));
        const float n = rng.Bipolar();
        out[i] = (1.0f * body.Process(n) + 0.2f * air.Process(n) + 0.5f * edge.Process(n)) * env;
    }
    return Finish(out);
}

// A big boom: closing noise, a sub drop and flying debris.
Samples Boom(const char* seed, double length, double sub) {
    Rng rng(seed);
    Samples out = NoiseBurst(rng, length, 5000, 120, length * 0.25);
    MixInto(out, Thump(sub * 2.2, sub, length * 0.7, length * 0.3), 0, 1.2f);
    MixInto(out, Crackle(rng, length * 0.8, 300, length * 0.3, 1200), 0.03, 0.5f);
    SoftClip(out, 2.0f);
    return Finish(out);
}

Samples MeteorExplosion() {
    Rng rng("MeteorExplosion");
    Samples out = Silence(1.5);
    // The crack of the strike first, then the deep blast and a long rumble of debris.
    MixInto(out, NoiseSweep(rng, 0.06, 6000, 2000, 0.7, [](double x) { return float(1 - x); }), 0, 1.0f);
    Samples boom = Boom("MeteorExplosion.boom", 1.45, 32);
    MixInto(out, boom, 0.01, 1.0f);
    MixInto(out, NoiseBurst(rng, 1.2, 600, 80, 0.5), 0.1, 0.5f);
    SoftClip(out, 1.5f);
    return Finish(out);
}

// ---- the rocket loop ---------------------------------------------------------------------------

// A rocket's roar: rumble, hiss and a fluttering whine; one second that loops without a seam.
Samples Flyloop() {
    Rng rng("Flyloop");
    const double loop = 1.0, fade = 0.15;
    Samples render = Silence(loop + fade);
    Biquad rumble = Biquad::LowPass(500, 0.9), body = Biquad::BandPass(180, 1.5),
           hiss = Biquad::HighPass(3500);
    Osc whine(Wave::Saw), flutter(Wave::Sine);
    Biquad wlp = Biquad::LowPass(1500);
    for (size_t i = 0; i < render.size(); ++i) {
        const float n = rng.Bipolar();
        // 12 and 3 cycles per second: whole cycles per loop, so the modulation is seamless too.
        const float fl = 1.0f + 0.15f * flutter.Next(12);
        const double t = double(i) / kRate;
        const float slow = 1.0f + 0.1f * float(std::sin(2 * kPi * 3 * t));
        render[i] =
            (0.9f * rumble.Process(n) + 0.7f * body.Process(n) + 0.12f * hiss.Process(n)) * fl * slow +
            0.08f * wlp.Process(whine.Next(310 * slow));
    }
    return Master(Seamless(render, loop, fade), kLoopLoudness, true);
}

// ---- powers ------------------------------------------------------------------------------------

// A robot swelling before it bursts into a black hole: a low "wub" speeding up, rising.
Samples CreateHole() {
    const double length = 1.1;
    Samples out = Silence(length);
    Osc a(Wave::Saw), b(Wave::Saw);
    Biquad lp;
    double lfoPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        lfoPhase += Glide(2.5, 11, x) / kRate;
        const double wub = 0.5 - 0.5 * std::cos(2 * kPi * lfoPhase);
        if (i % 32 == 0) lp.SetLowPass(150 + 1400 * wub * (0.4 + 0.6 * x), 5);
        const double hz = Glide(50, 95, x);
        out[i] = lp.Process(0.5f * a.Next(hz) + 0.5f * b.Next(hz * 1.01)) *
                 Adsr(t, 0.05, 0.1, 0.9, 0.12, length - 0.12);
    }
    SoftClip(out, 1.8f);
    return Finish(out);
}

// A portal tearing open: a deep swirl and air rushing in.
Samples Blackhole() {
    Rng rng("Blackhole");
    const double length = 1.3;
    Samples out = Silence(length);
    Osc a(Wave::Saw), b(Wave::Saw), swirl(Wave::Sine);
    Biquad lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, x = t / length;
        const float sw = swirl.Next(3);
        if (i % 32 == 0) lp.SetLowPass(200 + 1500 * Hump(x, 1.0) * (0.7 + 0.3 * sw), 3);
        const float s = 0.5f * a.Next(55 * (1 + 0.02 * std::sin(2 * kPi * 5 * t))) + 0.5f * b.Next(82.5);
        out[i] = lp.Process(s) * Adsr(t, 0.08, 0.2, 0.8, 0.4, length - 0.4);
    }
    MixInto(out,
            NoiseSweep(rng, length, 4500, 250, 2.0, [](double x) { return float(std::sin(kPi * x) * 0.8); }),
            0, 0.8f);
    MixInto(out, Thump(80, 35, 0.5, 0.2), 0, 0.7f);
    SoftClip(out, 1.5f);
    return Finish(out);
}

// The tornado's wind: gusts swelling and easing, a howl whose pitch wanders with them, a whistle
// above and the low rumble of moving air.
Samples HowlingWind() {
    Rng rng("HowlingWind");
    const double length = 1.8;
    Samples out = Silence(length);
    Biquad howl1, howl2, whistle, rumble = Biquad::LowPass(300, 0.8), air = Biquad::HighPass(2500);
    // Gusts: a smooth random level, a new target every 0.25 s.
    double gust = 0.5, gustTarget = 0.8;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        if (i % size_t(Frames(0.25)) == 0) gustTarget = rng.Range(0.35f, 1.0f);
        gust += (gustTarget - gust) * (1.0 / Frames(0.15));
        if (i % 16 == 0) {
            howl1.SetBandPass(420 + 380 * gust + 60 * std::sin(2 * kPi * 2.3 * t), 10);
            howl2.SetBandPass(700 + 300 * gust + 90 * std::sin(2 * kPi * 1.1 * t + 1.0), 12);
            whistle.SetBandPass(1800 + 600 * gust, 30);
        }
        const float n = rng.Bipolar();
        const float level = float(gust) * Adsr(t, 0.3, 0.2, 0.9, 0.5, length - 0.5);
        out[i] = (1.4f * howl1.Process(n) + 1.0f * howl2.Process(n) + 0.6f * whistle.Process(n) +
                  0.5f * rumble.Process(n) + 0.015f * air.Process(n)) *
                 level;
    }
    return Finish(out);
}

// The orbital beam: a charging sweep into a humming, shimmering ray.
Samples LaserSatellite() {
    Rng rng("LaserSatellite");
    const double length = 2.0;
    Samples out = Silence(length);
    Osc charge(Wave::Sine), hum(Wave::Saw), hum2(Wave::Saw), fm(Wave::Sine), ray(Wave::Sine),
        trem(Wave::Sine);
    Biquad lp = Biquad::LowPass(2500), hiss = Biquad::HighPass(6000);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const float c = t < 0.45 ? charge.Next(Glide(200, 1800, t / 0.45)) * float(t / 0.45) : 0.0f;
        const float beam = lp.Process(0.5f * hum.Next(110) + 0.5f * hum2.Next(110.7)) +
                           0.4f * ray.Next(1200 + 300 * fm.Next(37)) * (0.8f + 0.2f * trem.Next(30));
        const float on = t < 0.35 ? 0.0f : std::min(1.0f, float((t - 0.35) / 0.1));
        out[i] = 0.5f * c + beam * on * Adsr(t, 0.0, 0.1, 1.0, 0.25, length - 0.25) +
                 0.08f * hiss.Process(rng.Bipolar()) * on;
    }
    return Finish(out);
}

// Ice shattering: a sharp crack, the crunch of the block breaking up (a burst of glassy grains),
// shards ringing as they scatter, and a frosty hiss settling.
Samples IceExplosion() {
    Rng rng("IceExplosion");
    Samples out = Silence(1.2);
    Samples crack = NoiseSweep(rng, 0.07, 8000, 2500, 0.8, [](double x) { return float((1 - x) * (1 - x)); });
    MixInto(out, crack, 0, 1.0f);
    MixInto(out, Thump(160, 55, 0.22, 0.05), 0, 0.5f);
    // The crunch: many short bright grains, dense at first.
    for (int g = 0; g < 70; ++g) {
        const double at = 0.25 * std::pow(rng.Uniform(), 2.0);
        const double len = rng.Range(0.004f, 0.012f);
        Samples grain = Silence(len);
        Biquad bp = Biquad::BandPass(rng.Range(2500, 9000), 3);
        for (size_t i = 0; i < grain.size(); ++i)
            grain[i] = bp.Process(rng.Bipolar()) * Hump(double(i) / kRate, len);
        MixInto(out, grain, 0.004 + at, rng.Range(0.3f, 1.0f) * float(1 - at * 2.5));
    }
    MixInto(out, Ice(rng, 1.1, 45), 0.01, 0.45f);
    MixInto(
        out,
        NoiseSweep(rng, 0.9, 9000, 5000, 0.7, [](double x) { return float(std::sin(kPi * x) * (1 - x)); }),
        0.1, 0.12f);
    return Finish(out);
}

// A cartoon scuffle inside a dust cloud: a rumble of scrambling, bops and smacks, a "bonk" on a
// head, boings and a slide whistle. The takes differ in length, rhythm and their gags.
Samples FightCartoon(int take) {
    Rng rng("FightCartoon", take);
    const bool second = take % 2 == 0;
    const double length = second ? 1.35 : 1.0;
    Samples out = Silence(length);
    Biquad scuffle = Biquad::BandPass(second ? 650 : 1000, 0.8);
    const double amHz = second ? 11 : 17;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const float am = 0.5f + 0.5f * float(std::sin(2 * kPi * amHz * t) * std::sin(2 * kPi * 5.3 * t));
        out[i] = scuffle.Process(rng.Bipolar()) * am * 0.3f * Adsr(t, 0.03, 0.1, 0.9, 0.15, length - 0.15);
    }
    // Hits on a loose grid, so the rhythm reads as a fight rather than noise.
    const double grid = second ? 0.11 : 0.075;
    for (double at = 0.02; at < length - 0.2; at += grid * (rng.Uniform() < 0.3f ? 2 : 1)) {
        if (rng.Uniform() < 0.55f) {
            Samples p = Thump(rng.Range(130, 240), rng.Range(50, 75), 0.14, 0.03);
            MixInto(p, NoiseBurst(rng, 0.05, 4500, 600, 0.008), 0, 0.6f);
            MixInto(out, p, at, rng.Range(0.4f, 0.9f));
        } else {
            Samples sm = Silence(0.04);
            Biquad bp = Biquad::BandPass(rng.Range(1500, 3200), 1.5);
            for (size_t i = 0; i < sm.size(); ++i)
                sm[i] = bp.Process(rng.Bipolar()) * AttackDecay(double(i) / kRate, 0.0005, 0.007);
            MixInto(out, sm, at, 1.1f);
        }
    }
    // The gags.
    auto boing = [](double base, double length) {
        Samples b = Silence(length);
        Osc o(Wave::Triangle), w(Wave::Sine);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = double(i) / kRate;
            b[i] = o.Next(base * (1 + 0.25 * w.Next(22) * Decay(t, 0.15)) * Glide(1.0, 1.6, t / length)) *
                   AttackDecay(t, 0.003, 0.12);
        }
        return b;
    };
    if (second) {
        // A slide whistle up, then down.
        Samples whistle = Silence(0.5);
        Osc o(Wave::Sine), vib(Wave::Sine);
        for (size_t i = 0; i < whistle.size(); ++i) {
            const double t = double(i) / kRate, x = t / 0.5;
            const double hz = (x < 0.55 ? Glide(700, 2000, x / 0.55) : Glide(2000, 900, (x - 0.55) / 0.45)) *
                              (1 + 0.01 * vib.Next(6));
            whistle[i] = o.Next(hz) * Hump(t, 0.5);
        }
        MixInto(out, whistle, 0.25, 0.3f);
        MixInto(out, boing(rng.Range(250, 320), 0.3), 0.95, 0.4f);
    } else {
        // A hollow "bonk" on a head: a wood block.
        Samples bonk = Silence(0.15);
        Biquad b1 = Biquad::BandPass(820, 18), b2 = Biquad::BandPass(1900, 14);
        for (size_t i = 0; i < bonk.size(); ++i) {
            const float n = i < 60 ? rng.Bipolar() : 0.0f;
            bonk[i] = 6 * b1.Process(n) + 3 * b2.Process(n);
        }
        MixInto(out, bonk, 0.4, 0.5f);
        MixInto(out, boing(rng.Range(320, 420), 0.3), 0.12, 0.35f);
        MixInto(out, boing(rng.Range(260, 300), 0.3), 0.62, 0.35f);
    }
    SoftClip(out, 1.6f);
    return Finish(out);
}

// ---- footsteps and the freezer boss ------------------------------------------------------------

// A wooden step, each take its own: a heel knock, heel and toe, a scuff into a knock, a creaking board.
Samples FootstepWood(int take) {
    Rng rng("Footstep_Wood", take);
    auto knock = [&rng](double low, double high, double tau) {
        Samples s = Silence(0.12);
        Biquad r1 = Biquad::BandPass(low, 8), r2 = Biquad::BandPass(high, 6), lp = Biquad::LowPass(2000);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            const float n = rng.Bipolar() * AttackDecay(t, 0.0005, 0.004);
            s[i] = 5.0f * r1.Process(n) * Decay(t, tau) + 3.0f * r2.Process(n) + 0.6f * lp.Process(n);
        }
        return s;
    };
    Samples out = Silence(0.25);
    switch ((take - 1) % 4) {
        case 0:
            MixInto(out, knock(190, 620, 0.035), 0, 1.0f);
            break;
        case 1:  // heel, then toe
            MixInto(out, knock(230, 700, 0.02), 0, 0.8f);
            MixInto(out, knock(300, 900, 0.015), 0.055, 0.55f);
            break;
        case 2: {  // a scuff of the sole, then the knock
            Samples scuff =
                NoiseSweep(rng, 0.05, 1800, 900, 1.0, [](double x) { return float(x * (1 - x) * 4); });
            MixInto(out, scuff, 0, 0.25f);
            MixInto(out, knock(170, 560, 0.045), 0.045, 1.0f);
            break;
        }
        default: {  // a knock and the board's short creak
            MixInto(out, knock(210, 760, 0.03), 0, 1.0f);
            Samples creak = Silence(0.12);
            Osc o(Wave::Saw);
            Biquad bp = Biquad::BandPass(900, 4);
            for (size_t i = 0; i < creak.size(); ++i) {
                const double t = double(i) / kRate;
                const double pulse = Glide(70, 40, t / 0.12);  // a slow stick-slip buzz
                creak[i] = bp.Process(o.Next(pulse)) * Hump(t, 0.12);
            }
            MixInto(out, creak, 0.02, 0.9f);
            break;
        }
    }
    return Finish(out, kFootstepLoudness);
}

// A metal leg tapping down: two ticks, a quick triple, one ringing tick, a tick dragged along.
Samples FootstepSpider(int take) {
    Rng rng("Footstep_Spider", take);
    auto tick = [&rng](double ping, double tau) {
        Samples s = Silence(0.06);
        Biquad hp = Biquad::HighPass(2500);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = hp.Process(rng.Bipolar()) * AttackDecay(double(i) / kRate, 0.0003, 0.0015);
        MixInto(s, Metal(rng, ping, 0.06, tau), 0, 0.4f);
        return s;
    };
    Samples out = Silence(0.2);
    switch ((take - 1) % 4) {
        case 0:
            MixInto(out, tick(3200, 0.008), 0, 1.0f);
            MixInto(out, tick(3600, 0.008), 0.03, 0.6f);
            break;
        case 1:
            for (int k = 0; k < 3; ++k)
                MixInto(out, tick(2600 + 500 * k, 0.006), 0.018 * k, 1.0f - 0.2f * float(k));
            break;
        case 2:  // one tick ringing on, and a light second touch
            MixInto(out, tick(4200, 0.06), 0, 1.0f);
            MixInto(out, tick(5200, 0.01), 0.075, 0.35f);
            break;
        default:
            MixInto(out, tick(2900, 0.01), 0, 1.0f);
            MixInto(out,
                    NoiseSweep(rng, 0.07, 6000, 3000, 2.0,
                               [](double x) { return float(std::sin(kPi * x) * 0.5); }),
                    0.015, 0.5f);
            break;
    }
    return Finish(out, kFootstepLoudness);
}

// A freezer door pulled open: the seal letting go with a pop, then cold air hissing out.
Samples OpenDoorFreezer() {
    Rng rng("OpenDoorFreezer");
    Samples out = Silence(0.75);
    MixInto(out, Thump(90, 50, 0.2, 0.05), 0, 0.9f);
    MixInto(out, NoiseSweep(rng, 0.12, 250, 1000, 2.0, [](double x) { return float(std::sin(kPi * x)); }), 0,
            0.9f);
    MixInto(out,
            NoiseSweep(rng, 0.65, 3000, 6000, 0.7,
                       [](double x) { return float(std::sin(kPi * std::pow(x, 0.5)) * 0.6); }),
            0.08, 0.7f);
    MixInto(out, Metal(rng, 420, 0.3, 0.06), 0.02, 0.15f);
    return Finish(out);
}

// The door slammed shut: a heavy thud, the seal's squish and a rattle of shelves.
Samples CloseDoorFreezer() {
    Rng rng("CloseDoorFreezer");
    Samples out = Thump(95, 42, 0.45, 0.09);
    MixInto(out, NoiseBurst(rng, 0.2, 1500, 200, 0.03), 0, 0.8f);
    MixInto(out, NoiseSweep(rng, 0.08, 600, 300, 2.0, [](double x) { return float(1 - x); }), 0.015, 0.6f);
    MixInto(out, Metal(rng, 520, 0.3, 0.05), 0.02, 0.25f);
    MixInto(out, Metal(rng, 760, 0.25, 0.04), 0.06, 0.15f);
    SoftClip(out, 1.5f);
    return Finish(out);
}

}  // namespace

void AddEffectClips(std::vector<ClipRecipe>& out) {
    auto add = [&out](std::string name, std::function<Samples()> make) {
        out.push_back({"Effects", std::move(name), std::move(make)});
    };
    auto family = [&add](const std::string& base, int count, Samples (*make)(int)) {
        for (int i = 1; i <= count; ++i)
            add(base + std::to_string(i), [make, i] { return make(i); });
    };
    add("Win", Win);
    add("Lose", Lose);
    add("ElectrikCharge", ElectrikCharge);
    add("PushOnOff", PushOnOff);
    add("Grow", [] { return Glider(260, 1000, "Grow"); });
    add("Shrink", [] { return Glider(1000, 230, "Shrink"); });
    add("RobotHappy", RobotHappy);
    add("RobotStun", RobotStun);
    add("RobotKiller", RobotKiller);
    add("TvGreyness", TvGreyness);
    add("SwitchOffTv1", SwitchOffTv);
    family("DeathRobot", 12, DeathRobot);
    family("Punch", 3, Punch);
    add("WhooshWind", [] { return Whoosh("WhooshWind", 0.45, 300, 2600, 1.2); });
    add("Woosh", [] { return Whoosh("Woosh", 0.3, 450, 1600, 1.6); });
    out.push_back({"Effects", "Flyloop", Flyloop, true});
    add("Explosion", [] { return Boom("Explosion", 1.3, 40); });
    add("CreateHole", CreateHole);
    add("Blackhole", Blackhole);
    add("HowlingWind", HowlingWind);
    add("LaserSatellite", LaserSatellite);
    add("MeteorExplosion", MeteorExplosion);
    add("IceExplosion", IceExplosion);
    family("FightCartoon", 2, FightCartoon);
    family("Footstep_Wood", 4, FootstepWood);
    family("Footstep_Spider", 4, FootstepSpider);
    add("OpenDoorFreezer", OpenDoorFreezer);
    add("CloseDoorFreezer", CloseDoorFreezer);
}

}  // namespace soundgen
