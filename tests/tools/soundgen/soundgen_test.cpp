// The generated clips are fit to ship: no DC offset, no clicks, peaks between -12 and -1 dBFS with
// nothing clipped, loops that join without a jump, variants of one family that sound different, and
// the files under Sounds/ are what the recipes make (a WAV sample for sample, an Ogg Vorbis clip within
// what its encoding changes, which no one hears). The measurements themselves are checked
// on signals with a known fault.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/audio/audio_clip.h"
#include "support/source_tree.h"
#include "tools/soundgen/clips.h"
#include "tools/soundgen/measure.h"

namespace soundgen {
namespace {

struct Made {
    ClipRecipe recipe;
    Samples s;
};

// Every clip, made once for the whole suite (the theme alone is 72 s of sound).
const std::vector<Made>& AllMade() {
    static const std::vector<Made> made = [] {
        std::vector<Made> out;
        for (const ClipRecipe& r : AllClips())
            out.push_back({r, r.make()});
        return out;
    }();
    return made;
}

Samples Sine(double hz, double seconds, float level, int rate = kRate) {
    Samples s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = level * float(std::sin(2 * kPi * hz * double(i) / rate));
    return s;
}

TEST(SoundgenMeasure, EachMeasurementSeesTheFaultItIsFor) {
    // A clean tone with soft ends: no click; the same tone with a phase jump in the middle: one.
    Samples tone = Sine(440, 0.5, 0.5f);
    FadeIn(tone, 0.01);
    FadeOut(tone, 0.01);
    EXPECT_TRUE(Clicks(tone, kRate, false).empty());
    Samples jumped = tone;
    for (size_t i = jumped.size() / 2; i < jumped.size(); ++i)
        jumped[i] = tone[i - 25];
    FadeOut(jumped, 0.01);
    ASSERT_EQ(Clicks(jumped, kRate, false).size(), 1u);
    EXPECT_NEAR(Clicks(jumped, kRate, false)[0], 0.25, 0.001);
    // A tone cut off at full level ends in a click; a tone starting at full level is an attack.
    Samples cut = Sine(440, 0.5, 0.5f);
    for (size_t i = 0; i < cut.size(); ++i)
        cut[i] = 0.5f * float(std::cos(2 * kPi * 440 * double(i) / kRate));
    EXPECT_EQ(Clicks(cut, kRate, false).size(), 1u);
    // A buzz whose every period has an edge is not a row of clicks.
    Samples buzz(size_t(kRate / 2));
    Osc saw(Wave::Saw);
    for (float& x : buzz)
        x = 0.5f * saw.Next(55);
    FadeIn(buzz, 0.01);
    FadeOut(buzz, 0.01);
    EXPECT_TRUE(Clicks(buzz, kRate, false).empty());

    Samples offset = tone;
    for (float& x : offset)
        x += 0.05f;
    EXPECT_NEAR(DcOffset(offset), 0.05, 1e-3);
    EXPECT_NEAR(PeakDb(tone), 20 * std::log10(0.5), 0.01);

    // Whole cycles loop cleanly; a loop cut mid-cycle jumps at the join.
    EXPECT_LT(LoopJoinJump(Sine(441, 1.0, 0.5f)), 2);
    EXPECT_GT(LoopJoinJump(Sine(441, 1.0025, 0.5f)), 4);

    // A re-pitched copy keeps the envelope; a different rhythm does not.
    Samples a = Silence(0.6), b = Silence(0.6), c = Silence(0.6);
    for (double at : {0.0, 0.2, 0.4}) {
        MixInto(a, Sine(300, 0.1, 0.5f), at);
        MixInto(b, Sine(360, 0.1, 0.5f), at);
    }
    for (double at : {0.0, 0.3})
        MixInto(c, Sine(300, 0.2, 0.5f), at);
    EXPECT_GT(EnvelopeCorrelation(Envelope(a, kRate), Envelope(b, kRate)), 0.95);
    EXPECT_LT(EnvelopeCorrelation(Envelope(a, kRate), Envelope(c, kRate)), 0.95);
    EXPECT_LT(SpectralDistance(BandSpectrum(a, kRate), BandSpectrum(a, kRate)), 1e-9);
    EXPECT_GT(SpectralDistance(BandSpectrum(a, kRate), BandSpectrum(Sine(2000, 0.6, 0.5f), kRate)), 5);

    // A waveform shifted and scaled is all in the original; a tone an octave away hardly is.
    Samples late = Silence(0.05);
    MixInto(late, a, 0.013, 0.3f);
    EXPECT_GT(PeakCrossCorrelation(a, late), 0.99);
    EXPECT_LT(PeakCrossCorrelation(a, Sine(600, 0.6, 0.5f)), 0.1);
    // A voice's pitch, and how far apart two are.
    EXPECT_NEAR(MedianPitch(PitchTrack(Sine(200, 0.5, 0.5f), kRate)), 200, 4);
    EXPECT_NEAR(MedianPitch(PitchTrack(b, kRate)), 360, 8);
    EXPECT_TRUE(PitchTrack(Silence(0.5), kRate).empty());
    EXPECT_NEAR(Semitones(200, 400), 12, 1e-9);
}

TEST(SoundgenClips, EveryClipIsCleanAndLevelled) {
    for (const Made& m : AllMade()) {
        const std::string& name = m.recipe.name;
        ASSERT_FALSE(m.s.empty()) << name;
        EXPECT_LT(std::fabs(DcOffset(m.s)), 0.002) << name;
        EXPECT_LE(PeakDb(m.s), -1.0) << name;
        EXPECT_GE(PeakDb(m.s), -12.0) << name;
        EXPECT_EQ(ClippedSamples(m.s), 0) << name;
        const std::vector<double> clicks = Clicks(m.s, m.recipe.rate, m.recipe.loop);
        EXPECT_TRUE(clicks.empty()) << name << ": a click at " << clicks.front() << " s";
        if (m.recipe.loop) {
            EXPECT_LT(LoopJoinJump(m.s), 4) << name;
        } else {
            EXPECT_LT(std::fabs(m.s.front()), 0.01f) << name;
            EXPECT_LT(std::fabs(m.s.back()), 0.01f) << name;
        }
    }
}

TEST(SoundgenClips, EffectsShareOneLoudnessAndTheThemeSitsUnderThem) {
    for (const Made& m : AllMade()) {
        if (m.recipe.folder != "Effects" || m.recipe.loop) continue;
        const bool footstep = m.recipe.name.rfind("Footstep_", 0) == 0;
        const double target = footstep ? kFootstepLoudness : kEffectLoudness;
        // A click too short to reach the level without clipping stands at the peak limit instead.
        if (PeakDb(m.s) < -2) {
            EXPECT_NEAR(LoudnessDb(m.s), target, 1.5) << m.recipe.name;
        }
        EXPECT_LT(LoudnessDb(m.s), target + 1.5) << m.recipe.name;
    }
    const Made* theme = nullptr;
    for (const Made& m : AllMade())
        if (m.recipe.name == "Theme") theme = &m;
    ASSERT_NE(theme, nullptr);
    const double seconds = double(theme->s.size()) / theme->recipe.rate;
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 90);
    // Heard all the time, the theme is weighed by its mean: at its target, a few dB under the hits.
    EXPECT_NEAR(MeanLoudnessDb(theme->s), kMusicLoudness, 1.0);
    EXPECT_LT(MeanLoudnessDb(theme->s), kEffectLoudness - 3);
    EXPECT_GT(MeanLoudnessDb(theme->s), kEffectLoudness - 8);
    // It ends as a bar ends (2 s a bar), not cut while a drum sounds: its last 50 ms are no louder than
    // the other bar ends'.
    std::vector<double> barEnds;
    for (double end = 2; end < seconds - 1; end += 2)
        barEnds.push_back(RmsBefore(theme->s, theme->recipe.rate, end, 0.05));
    std::sort(barEnds.begin(), barEnds.end());
    EXPECT_LE(RmsBefore(theme->s, theme->recipe.rate, seconds, 0.05), 1.5 * barEnds.back());
}

// Every clip at the effects' rate, and every one-shot sounding within 2 ms of being played.
TEST(SoundgenClips, EveryClipIsAtOneRateAndStartsAtOnce) {
    for (const Made& m : AllMade()) {
        EXPECT_EQ(m.recipe.rate, kRate) << m.recipe.name;
        if (!m.recipe.loop) {
            EXPECT_LE(OnsetSeconds(m.s, m.recipe.rate), 0.002) << m.recipe.name;
        }
    }
}

TEST(SoundgenClips, VariantsOfOneFamilyDifferInEnvelopeAndSpectrum) {
    std::map<std::string, int> members;
    const auto& made = AllMade();
    for (size_t a = 0; a < made.size(); ++a) {
        const std::string family = FamilyOf(made[a].recipe.name);
        if (family.empty()) continue;
        ++members[family];
        for (size_t b = a + 1; b < made.size(); ++b) {
            if (FamilyOf(made[b].recipe.name) != family) continue;
            const std::string pair = made[a].recipe.name + " and " + made[b].recipe.name;
            EXPECT_LT(EnvelopeCorrelation(Envelope(made[a].s, kRate), Envelope(made[b].s, kRate)), 0.95)
                << pair;
            EXPECT_GT(SpectralDistance(BandSpectrum(made[a].s, kRate), BandSpectrum(made[b].s, kRate)), 1.0)
                << pair;
        }
    }
    EXPECT_EQ(members["DeathRobot"], 12);
    EXPECT_EQ(members["Punch"], 3);
}

// Variants that share their waveform sound like one clip played twice, however their envelopes differ:
// no two siblings have more than half of one waveform in the other, at any offset. The character's
// shouts also each have a register of their own (medians two semitones apart or more) and a shape of
// their own (envelopes well apart), not one shout re-pitched.
TEST(SoundgenClips, SiblingsShareNoWaveformAndTheShoutsNoVoice) {
    const auto& made = AllMade();
    std::map<std::string, double> shoutPitch;
    for (const Made& m : made)
        if (FamilyOf(m.recipe.name) == "AttackMan")
            shoutPitch[m.recipe.name] = MedianPitch(PitchTrack(m.s, kRate));
    ASSERT_EQ(shoutPitch.size(), 5u);
    for (size_t a = 0; a < made.size(); ++a) {
        const std::string family = FamilyOf(made[a].recipe.name);
        if (family.empty()) continue;
        for (size_t b = a + 1; b < made.size(); ++b) {
            if (FamilyOf(made[b].recipe.name) != family) continue;
            const std::string pair = made[a].recipe.name + " and " + made[b].recipe.name;
            EXPECT_LT(PeakCrossCorrelation(made[a].s, made[b].s), 0.5) << pair;
            if (family != "AttackMan") continue;
            const double pa = shoutPitch[made[a].recipe.name], pb = shoutPitch[made[b].recipe.name];
            EXPECT_GE(Semitones(pa, pb), 2.0) << pair << ": " << pa << " and " << pb << " Hz";
            EXPECT_LT(EnvelopeCorrelation(Envelope(made[a].s, kRate), Envelope(made[b].s, kRate)), 0.8)
                << pair;
        }
    }
}

// The 16-bit samples of a WAV file written by WriteWav16, and its rate.
bool ReadWav16(const std::string& path, std::vector<int16_t>& samples, int& rate) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44) return false;
    auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    rate = int(u32(24));
    const size_t count = u32(40) / 2;
    if (44 + count * 2 > bytes.size()) return false;
    samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] =
            int16_t(uint16_t(uint8_t(bytes[44 + 2 * i])) | uint16_t(uint8_t(bytes[45 + 2 * i])) << 8);
    return true;
}

// The recipe's samples as the WAV writer rounds them.
int16_t Rounded(float x) {
    return int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

// A shipped Ogg Vorbis clip against its recipe: the same count of samples at the same rate, the same
// waveform under the encoder's noise (another take of a recipe, a moved note or hit, is near 0 dB; the
// codec's noise in a noisy clip, wind or TV static, is a spectrum-shaped noise no one hears), and what a
// listener hears: the band spectrum, loudness, envelope and onset. Measured at quality 6: signal to
// coding noise 12.8 (TV static) to 37.5 dB, spectra within 0.23 dB, loudness within 0.24 dB, envelopes
// correlated above 0.998, onsets within 2.1 ms, no clicks.
void ExpectVorbisIsRecipe(const std::string& path, const Made& m) {
    std::string error;
    auto clip = engine::AudioClip::LoadVorbis(path, error);
    ASSERT_TRUE(clip) << path << ": " << error;
    EXPECT_EQ(clip->frequency(), m.recipe.rate) << path;
    ASSERT_EQ(clip->channels(), 1) << path;
    ASSERT_EQ(size_t(clip->samples()), m.s.size()) << path << ": regenerate with build/debug/tools/soundgen";
    const Samples decoded(clip->data().begin(), clip->data().end());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const double want = Rounded(m.s[i]) / 32767.0;
        signal += want * want;
        noise += (decoded[i] - want) * (decoded[i] - want);
    }
    const double snrDb = 10 * std::log10(signal / std::max(noise, 1e-30));
    EXPECT_GT(snrDb, 8.0) << path << ": regenerate with build/debug/tools/soundgen";
    const int rate = m.recipe.rate;
    EXPECT_LT(SpectralDistance(BandSpectrum(decoded, rate), BandSpectrum(m.s, rate)), 0.5) << path;
    EXPECT_NEAR(MeanLoudnessDb(decoded), MeanLoudnessDb(m.s), 0.5) << path;
    EXPECT_GT(EnvelopeCorrelation(Envelope(decoded, rate), Envelope(m.s, rate)), 0.995) << path;
    EXPECT_NEAR(OnsetSeconds(decoded, rate), OnsetSeconds(m.s, rate), 0.005) << path;
    EXPECT_EQ(ClippedSamples(decoded), 0) << path;
    const std::vector<double> clicks = Clicks(decoded, rate, m.recipe.loop);
    EXPECT_TRUE(clicks.empty()) << path << ": a click at " << clicks.front() << " s";
}

TEST(SoundgenClips, TheShippedFilesAreWhatTheRecipesMake) {
    for (const Made& m : AllMade()) {
        const std::string path =
            testing_support::SourceResources() + "/Sounds/" + m.recipe.folder + "/" + FileNameOf(m.recipe);
        if (m.recipe.vorbis) {
            ExpectVorbisIsRecipe(path, m);
            continue;
        }
        std::vector<int16_t> shipped;
        int rate = 0;
        ASSERT_TRUE(ReadWav16(path, shipped, rate)) << path;
        EXPECT_EQ(rate, m.recipe.rate) << path;
        ASSERT_EQ(shipped.size(), m.s.size()) << path << ": regenerate with build/debug/tools/soundgen";
        size_t differing = 0;
        for (size_t i = 0; i < shipped.size(); ++i)
            differing += std::abs(int(shipped[i]) - int(Rounded(m.s[i]))) > 1;
        EXPECT_EQ(differing, 0u) << path << ": regenerate with build/debug/tools/soundgen";
    }
}

}  // namespace
}  // namespace soundgen
