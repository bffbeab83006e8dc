// Sequenced clips: the sound-system robots' drum loop, the disco grooves and the music loop.
// Loops are rendered with wrap-around, so tails that run past the end sound at the start and the
// loop point is seamless.
#include <vector>

#include "clips.h"
#include "instruments.h"

namespace soundgen {
namespace {

constexpr double kBpm = 120;
constexpr double kBeat = 60.0 / kBpm;  // seconds
constexpr double kStep = kBeat / 4;    // a sixteenth

// A pattern line: one character per sixteenth (`step` seconds); 'x' strong, 'o' soft, '.' rest. `wrap`
// carries a tail past the end over to the start (for loops).
void Pattern(Samples& out, const char* steps, const Samples& sound, float gain, double startSeconds = 0,
             double step = kStep, bool wrap = true) {
    for (int i = 0; steps[i]; ++i) {
        if (steps[i] == '.') continue;
        MixInto(out, sound, startSeconds + i * step, steps[i] == 'x' ? gain : gain * 0.5f, wrap);
    }
}

// Two bars of a punchy beat with a tom fill into the loop point.
Samples RythmDrums() {
    Rng rng("RythmDrums");
    Samples out = Silence(8 * kBeat);
    const Samples kick = Kick(150, 46, 0.35), snare = Snare(rng, 0.22), clap = Clap(rng);
    const Samples closed = HiHat(rng, false), open = HiHat(rng, true);
    Pattern(out, "x.....x...x.....x.....x..o.x....", kick, 1.0f);
    Pattern(out, "....x.......x.......x.......x...", snare, 0.8f);
    Pattern(out, "....x.......x.......x...........", clap, 0.35f);
    Pattern(out, "x.o.x.o.x.o.x.o.x.o.x.o.x.o.....", closed, 0.3f);
    Pattern(out, "..............x...............x.", open, 0.25f);
    MixInto(out, Tom(196), 28 * kStep, 0.6f, true);
    MixInto(out, Tom(165), 29 * kStep, 0.6f, true);
    MixInto(out, Tom(131), 30 * kStep, 0.7f, true);
    MixInto(out, Tom(110), 31 * kStep, 0.7f, true);
    // A low bass pulse under the beat, following the kick.
    const int bass[] = {36, 36, 39, 41};
    for (int b = 0; b < 4; ++b)
        MixInto(out, Pluck(NoteHz(bass[b]), 0.35, Wave::Saw, 500), b * 2 * kBeat, 0.45f, true);
    SoftClip(out, 1.4f);
    return Master(std::move(out), kLoopLoudness, true);
}

// A bar of disco for a dancing robot, each take its own groove: a classic four-on-the-floor with an
// octave bass (A minor), a faster half-time funk with a scratchy guitar and a clap roll (D minor),
// and a slower clap-and-strings strut ending on a tom fill (F major).
Samples DiscoSound(int take) {
    Rng rng("DiscoSound", take);
    struct Groove {
        double bpm;
        int root;      // bass root (MIDI)
        int chord[4];  // stab notes
        const char *kick, *clap, *openHat, *closedHat, *bass, *stabs;
    };
    static const Groove grooves[] = {
        {120,
         45,
         {57, 60, 64, 67},
         "x...x...x...x...",
         "....x.......x...",
         "..x...x...x...x.",
         "x.o.x.o.x.o.x.o.",
         "x.x..xx.x.x..xx.",
         "..x...x...x...x."},
        {128,
         50,
         {62, 65, 69, 72},
         "x.......x.x.....",
         "....x.......xxxx",
         "......x.......x.",
         "xoooxoooxoooxooo",
         "x..x..x.x.xx..x.",
         "x.....x...x....."},
        {110,
         41,
         {65, 69, 72, 76},
         "x...x...x...x...",
         "..x.x...x.x.x.xx",
         "................",
         "x.x.x.x.x.x.x.x.",
         "x...x.x.x...x.x.",
         "..x..x....x..x.."},
    };
    const Groove& g = grooves[(take - 1) % 3];
    const double step = 60.0 / g.bpm / 4;
    Samples out = Silence(16 * step + 0.35);
    const Samples kick = Kick(140, 50, 0.3), clap = Clap(rng), open = HiHat(rng, true),
                  closed = HiHat(rng, false);
    Pattern(out, g.kick, kick, 1.0f, 0, step, false);
    Pattern(out, g.clap, clap, 0.45f, 0, step, false);
    Pattern(out, g.openHat, open, 0.3f, 0, step, false);
    Pattern(out, g.closedHat, closed, 0.16f, 0, step, false);
    for (int i = 0; g.bass[i]; ++i) {
        if (g.bass[i] == '.') continue;
        const int note = g.root + (take == 1 && i % 4 == 2 ? 12
                                   : take == 2             ? (i % 8 == 6 ? 3 : 0)
                                                           : (i >= 8 ? 5 : 0));
        MixInto(out, Pluck(NoteHz(note), 0.16, Wave::Saw, 900), i * step, 0.55f);
    }
    for (int i = 0; g.stabs[i]; ++i) {
        if (g.stabs[i] == '.') continue;
        for (int note : g.chord) {
            NoteDef n{Wave::Saw, NoteHz(note), take == 3 ? 0.2 : 0.09, 0.004, 0.08, 0.5, 0.08, 2200, 2500};
            n.detune = 0.1;
            MixInto(out, Note(n), i * step, take == 3 ? 0.08f : 0.12f);
        }
    }
    if (take == 2) {
        // The guitar's muted sixteenths: short bright scratches.
        for (int i = 0; i < 16; ++i) {
            Samples scratch = NoiseSweep(rng, 0.03, 2500, 1800, 2.5, [](double x) { return float(1 - x); });
            MixInto(out, scratch, i * step, i % 2 ? 0.12f : 0.22f);
        }
    }
    if (take == 3) {
        // A string swoop into the bar and a tom fill out of it.
        NoteDef swoop{Wave::Saw, NoteHz(g.chord[3] + 12), 0.35, 0.1, 0.1, 0.8, 0.2, 3500};
        swoop.detune = 0.12;
        swoop.vibratoHz = 6;
        swoop.vibratoDepth = 0.15;
        MixInto(out, Note(swoop), 0, 0.2f);
        for (int k = 0; k < 3; ++k)
            MixInto(out, Tom(220 - 40 * k), (13 + k) * step, 0.6f);
    } else if (take == 1) {
        NoteDef swoop{Wave::Saw, NoteHz(g.chord[3] + 12), 0.3, 0.08, 0.1, 0.8, 0.3, 3500};
        swoop.detune = 0.12;
        MixInto(out, Note(swoop), 12 * step, 0.18f);
    }
    SoftClip(out, 1.3f);
    FadeOut(out, 0.25);
    return Master(std::move(out), kEffectLoudness, false);
}

// The music loop, 36 bars at 120 bpm (72 s): A, the tune over C G Am F; B, a second tune over
// Am F C G; a break where the beat thins to hats and a bell arpeggio; A again, the tune doubled an
// octave up; and a bridge over F G Em Am that turns back to the start with a fill. Everything is
// rendered around the loop, so the last bar's tails ring into the first.
Samples Theme() {
    Rng rng("Theme");
    const double bar = 4 * kBeat;
    struct Chord {
        int root;
        int tones[3];
    };
    const Chord C{48, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}},
        Em{40, {59, 64, 67}};
    enum Section { A, B, Break, A2, Bridge };
    struct Bar {
        Section section;
        Chord chord;
    };
    std::vector<Bar> bars;
    for (int r = 0; r < 2; ++r)
        for (const Chord& c : {C, G, Am, F})
            bars.push_back({A, c});
    for (int r = 0; r < 2; ++r)
        for (const Chord& c : {Am, F, C, G})
            bars.push_back({B, c});
    for (const Chord& c : {Am, F, C, G})
        bars.push_back({Break, c});
    for (int r = 0; r < 2; ++r)
        for (const Chord& c : {C, G, Am, F})
            bars.push_back({A2, c});
    for (int r = 0; r < 2; ++r)
        for (const Chord& c : {F, G, Em, Am})
            bars.push_back({Bridge, c});
    Samples out = Silence(double(bars.size()) * bar);

    const Samples kick = Kick(130, 50, 0.3), clap = Clap(rng), closed = HiHat(rng, false),
                  open = HiHat(rng, true), snare = Snare(rng, 0.2);
    for (size_t b = 0; b < bars.size(); ++b) {
        const double at = double(b) * bar;
        const Bar& br = bars[b];
        const Chord& c = br.chord;
        const bool last = b + 1 == bars.size();
        if (br.section != Break) {
            Pattern(out, br.section == Bridge ? "x.....x.x......." : "x.......x.......", kick, 0.7f, at);
            Pattern(out, "....x.......x...", clap, 0.3f, at);
        }
        Pattern(out, br.section == Break ? "x.x.x.x.x.x.x.x." : "x.o.x.o.x.o.x.oo", closed, 0.12f, at);
        if (br.section == B || br.section == A2) Pattern(out, "..o...o...o...o.", open, 0.1f, at);
        if (last) {
            // The fill back into the top of the loop, landing on the bar's last beat: the loop ends as
            // a bar ends, not in the middle of a drum.
            Pattern(out, "......x.x.xx....", snare, 0.3f, at);
            for (int k = 0; k < 4; ++k)
                MixInto(out, Tom(196 - 22 * k), at + (8 + k) * kStep, 0.35f, true);
        }
        const char* bass = br.section == Break ? "x.......x......."
                           : br.section == B   ? "x..x..x...x.x..."
                                               : "x..x..x.x..x.x..";
        for (int i = 0; bass[i]; ++i)
            if (bass[i] != '.')
                MixInto(out, Pluck(NoteHz(c.root + (i == 8 ? 12 : 0)), 0.2, Wave::Saw, 700), at + i * kStep,
                        0.4f, true);
        // The arpeggio: plucked in A and the bridge, a bell in the break, eighths in B.
        const int order[] = {0, 1, 2, 1};
        for (int i = 0; i < 16; ++i) {
            if (br.section == B && i % 2) continue;
            const int note = c.tones[order[i % 4]] + (i >= 8 ? 12 : 0);
            if (br.section == Break)
                MixInto(out, Bell(NoteHz(note + 12), 0.4, 2.0, 1.2), at + i * kStep, 0.06f, true);
            else
                MixInto(out, Pluck(NoteHz(note), 0.12, Wave::Triangle, 3000), at + i * kStep, 0.1f, true);
        }
        for (int note : c.tones) {
            NoteDef pad{Wave::Saw, NoteHz(note), bar - 0.1, 0.25,
                        0.3,       0.7,          0.3,       br.section == Break ? 1800.0 : 1200.0};
            pad.detune = 0.08;
            MixInto(out, Note(pad), at, br.section == Break ? 0.06f : 0.045f, true);
        }
    }
    // The tunes, one entry per eighth over eight bars: a MIDI note, 0 for a rest, -1 to hold.
    const int tuneA[] = {
        76, -1, 74, 72, 74, -1, 76, -1, 79, -1, 79, -1, 76, -1, -1, 0,  // C, G
        72, -1, 74, 76, 77, -1, 76, 74, 72, -1, -1, -1, 0,  0,  0,  0,  // Am, F
        76, -1, 74, 72, 74, -1, 76, -1, 79, -1, 81, -1, 79, -1, -1, 0,  // C, G
        81, -1, 79, 77, 76, -1, 74, -1, 72, -1, -1, -1, -1, -1, 0,  0,  // Am, F: home
    };
    const int tuneB[] = {
        69, -1, 72, -1, 76, -1, 74, 72, 72, -1, 69, -1, 65, -1, -1, 0,  // Am, F
        67, -1, 72, -1, 76, -1, 79, -1, 74, -1, -1, 71, 74, -1, -1, 0,  // C, G
        69, -1, 72, -1, 76, -1, 77, 76, 77, -1, 76, -1, 72, -1, -1, 0,  // Am, F
        76, -1, 74, -1, 72, -1, 71, -1, 74, -1, -1, -1, -1, 0,  0,  0,  // C, G
    };
    const int tuneBridge[] = {
        72, -1, -1, 74, 77, -1, 76, -1, 74, -1, -1, 76, 79, -1, -1, 0,   // F, G
        79, -1, 76, -1, 71, -1, 72, -1, 72, -1, -1, -1, 69, -1, -1, 0,   // Em, Am
        72, -1, -1, 74, 77, -1, 81, -1, 79, -1, -1, 77, 74, -1, -1, 0,   // F, G
        76, -1, 79, -1, 83, -1, 81, -1, 79, -1, 76, -1, 74, -1, 71, -1,  // Em, Am: lead back
    };
    const double eighth = kBeat / 2;
    auto tune = [&](const int* notes, int count, double start, Wave wave, float gain, int transpose) {
        for (int i = 0; i < count; ++i) {
            if (notes[i] <= 0) continue;
            int held = 1;
            while (i + held < count && notes[i + held] == -1)
                ++held;
            NoteDef lead{wave,
                         NoteHz(notes[i] + transpose),
                         held * eighth - 0.04,
                         0.01,
                         0.15,
                         0.6,
                         0.1,
                         3200,
                         1500,
                         5.5,
                         0.12};
            MixInto(out, Note(lead), start + i * eighth, gain, true);
        }
    };
    tune(tuneA, 64, 0, Wave::Pulse, 0.16f, 0);
    tune(tuneB, 64, 8 * bar, Wave::Triangle, 0.26f, 0);
    tune(tuneA, 64, 20 * bar, Wave::Pulse, 0.14f, 0);
    tune(tuneA, 64, 20 * bar, Wave::Triangle, 0.12f, 12);
    tune(tuneBridge, 64, 28 * bar, Wave::Saw, 0.1f, 0);
    SoftClip(out, 1.2f);
    return MasterMusicLoop(std::move(out), kMusicLoudness);
}

}  // namespace

void AddMusicClips(std::vector<ClipRecipe>& out) {
    out.push_back({"Effects", "RythmDrums", RythmDrums, true});
    for (int i = 1; i <= 3; ++i)
        out.push_back({"Effects", "DiscoSound" + std::to_string(i), [i] { return DiscoSound(i); }});
    out.push_back({"Musics", "Theme", Theme, true});
}

}  // namespace soundgen
