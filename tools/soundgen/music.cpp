// Sequenced clips: the sound-system robots' drum loop, the disco grooves and the music loop.
// Loops are rendered with wrap-around, so tails that run past the end sound at the start and the
// loop point is seamless.
#include "clips.h"
#include "instruments.h"

namespace soundgen {
namespace {

constexpr double kBpm = 120;
constexpr double kBeat = 60.0 / kBpm;  // seconds
constexpr double kStep = kBeat / 4;    // a sixteenth

// A pattern line: one character per sixteenth; 'x' strong, 'o' soft, '.' rest.
void Pattern(Samples& out, const char* steps, const Samples& sound, float gain, double startSeconds = 0) {
    for (int i = 0; steps[i]; ++i) {
        if (steps[i] == '.') continue;
        MixInto(out, sound, startSeconds + i * kStep, steps[i] == 'x' ? gain : gain * 0.5f, true);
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
    Normalize(out, 0.9f);
    return out;
}

// One bar of disco: four on the floor, off-beat open hats, an octave bass and chord stabs.
Samples DiscoSound(int take) {
    Rng rng("DiscoSound", take);
    struct Groove {
        int root;      // bass root (MIDI)
        int chord[4];  // stab notes
    };
    static const Groove grooves[] = {
        {45, {57, 60, 64, 67}},  // A minor 7
        {50, {62, 65, 69, 72}},  // D minor 7
        {41, {65, 69, 72, 76}},  // F major 7
    };
    const Groove& g = grooves[(take - 1) % 3];
    Samples out = Silence(4 * kBeat + 0.3);
    const Samples kick = Kick(140, 50, 0.3), clap = Clap(rng), open = HiHat(rng, true),
                  closed = HiHat(rng, false);
    Pattern(out, "x...x...x...x...", kick, 1.0f);
    Pattern(out, "....x.......x...", clap, 0.45f);
    Pattern(out, "..x...x...x...x.", open, 0.3f);
    Pattern(out, "x.o.x.o.x.o.x.o.", closed, 0.15f);
    const char* bassSteps = take == 2 ? "x.x.x.x.x.x.x.x." : "x.x..xx.x.x..xx.";
    for (int i = 0; bassSteps[i]; ++i) {
        if (bassSteps[i] == '.') continue;
        const int note = g.root + (i % 4 == 2 ? 12 : 0);
        MixInto(out, Pluck(NoteHz(note), 0.16, Wave::Saw, 900), i * kStep, 0.55f, false);
    }
    const char* stabs = take == 3 ? "..x..x....x..x.." : "..x...x...x...x.";
    for (int i = 0; stabs[i]; ++i) {
        if (stabs[i] == '.') continue;
        for (int note : g.chord) {
            NoteDef n{Wave::Saw, NoteHz(note), 0.09, 0.004, 0.08, 0.5, 0.08, 2200, 2500};
            n.detune = 0.1;
            MixInto(out, Note(n), i * kStep, 0.12f);
        }
    }
    // A string swoop up into the groove.
    NoteDef swoop{Wave::Saw, NoteHz(g.chord[3] + 12), 0.3, 0.08, 0.1, 0.8, 0.3, 3500};
    swoop.detune = 0.12;
    swoop.vibratoHz = 6;
    swoop.vibratoDepth = 0.15;
    MixInto(out, Note(swoop), 3 * kBeat, 0.18f);
    SoftClip(out, 1.3f);
    FadeOut(out, 0.25);
    FadeIn(out, 0.001);
    Normalize(out, 0.9f);
    return out;
}

// The music loop: eight bars in C major (C G Am F, twice), light drums, bass, arpeggio and a lead
// tune that answers itself in the second half.
Samples Theme() {
    Rng rng("Theme");
    const double bar = 4 * kBeat;
    Samples out = Silence(8 * bar);
    const Samples kick = Kick(130, 50, 0.3), clap = Clap(rng), closed = HiHat(rng, false),
                  shaker = HiHat(rng, false);
    struct Chord {
        int root;
        int tones[3];
    };
    const Chord chords[] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        Pattern(out, "x.......x.......", kick, 0.7f, at);
        Pattern(out, "....x.......x...", clap, 0.3f, at);
        Pattern(out, "x.o.x.o.x.o.x.oo", closed, 0.12f, at);
        if (b >= 4) Pattern(out, ".o.o.o.o.o.o.o.o", shaker, 0.08f, at);
        const Chord& c = chords[b % 4];
        const char* bass = "x..x..x.x..x.x..";
        for (int i = 0; bass[i]; ++i)
            if (bass[i] != '.')
                MixInto(out, Pluck(NoteHz(c.root + (i == 8 ? 12 : 0)), 0.2, Wave::Saw, 700), at + i * kStep,
                        0.4f, true);
        // Sixteenth-note arpeggio over the chord, up and down.
        const int order[] = {0, 1, 2, 1};
        for (int i = 0; i < 16; ++i) {
            const int note = c.tones[order[i % 4]] + (i >= 8 ? 12 : 0);
            MixInto(out, Pluck(NoteHz(note), 0.12, Wave::Triangle, 3000), at + i * kStep, 0.1f, true);
        }
        // A soft pad holding the chord.
        for (int note : c.tones) {
            NoteDef pad{Wave::Saw, NoteHz(note), bar - 0.1, 0.25, 0.3, 0.7, 0.3, 1200};
            pad.detune = 0.08;
            MixInto(out, Note(pad), at, 0.045f, true);
        }
    }
    // The tune, one entry per eighth over the eight bars: a MIDI note, 0 for a rest, -1 to hold.
    const int tune[] = {
        76, -1, 74, 72, 74, -1, 76, -1, 79, -1, 79, -1, 76, -1, -1, 0,  // over C, G
        72, -1, 74, 76, 77, -1, 76, 74, 72, -1, -1, -1, 0,  0,  0,  0,  // over Am, F
        76, -1, 74, 72, 74, -1, 76, -1, 79, -1, 81, -1, 79, -1, -1, 0,  // over C, G
        81, -1, 79, 77, 76, -1, 74, -1, 72, -1, -1, -1, -1, -1, 0,  0,  // over Am, F: home
    };
    const double eighth = kBeat / 2;
    const int count = int(sizeof tune / sizeof tune[0]);
    for (int i = 0; i < count; ++i) {
        if (tune[i] <= 0) continue;
        int held = 1;
        while (i + held < count && tune[i + held] == -1)
            ++held;
        NoteDef lead{
            Wave::Pulse, NoteHz(tune[i]), held * eighth - 0.04, 0.01, 0.15, 0.6, 0.1, 3200, 1500, 5.5, 0.12};
        MixInto(out, Note(lead), i * eighth, 0.16f, true);
    }
    SoftClip(out, 1.2f);
    Normalize(out, 0.7f);
    return out;
}

}  // namespace

void AddMusicClips(std::vector<ClipRecipe>& out) {
    out.push_back({"Effects", "RythmDrums", RythmDrums});
    for (int i = 1; i <= 3; ++i)
        out.push_back({"Effects", "DiscoSound" + std::to_string(i), [i] { return DiscoSound(i); }});
    out.push_back({"Musics", "Theme", Theme});
}

}  // namespace soundgen
