/*
 * Writes small WAV images into a temporary folder and checks what AudioClip makes of them. LoadWav
 * decodes at once and serves as the reference; OpenWav reads the header of a 16-bit file and
 * leaves the samples until data() or Prefetch() asks for them, so those tests look at the header
 * values before they touch the samples. Damaged input has to end in a null clip and a message, or
 * in an empty clip when the damage comes after opening. One further test sends the shipped sounds
 * through the registered loaders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/asset_loader.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"
#include "test_clips.h"

using engine::AudioClip;
using namespace audio_test;

namespace {

class WavFiles : public testing::Test {
protected:
    // Returns the full path, ready for a loader. The temporary stream closes within its statement,
    // so the file is complete on return, and an existing file of that name is replaced, which the
    // test of the shrunken file relies on.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // GoogleTest builds a new fixture for each test, so file names may repeat between tests
    // without clashing.
    testing_support::TempDir dir_;
};

}  // namespace

TEST_F(WavFiles, DecodesMonoAndStereoInEveryCommonFormat) {
    struct Case {
        WavFormat format;
        int channels;
        float tolerance;
    };
    const std::vector<float> frames = {0.5f, -0.25f, 0.0f, 0.75f, -0.5f, 0.25f};  // 6 mono or 3 stereo frames
    // WavBytes drops the fraction when it converts: 0.25 in 8 bits becomes int(31.75) = 31, stored
    // as 159, hence the wide tolerance of 0.01. Floats are stored bit for bit, so theirs is 0.
    for (Case c : {Case{WavFormat::Pcm16, 1, 1e-4f}, Case{WavFormat::Pcm16, 2, 1e-4f},
                   Case{WavFormat::Pcm8, 1, 1e-2f}, Case{WavFormat::Float32, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << ", channels " << c.channels);
        std::string error;
        auto clip =
            AudioClip::LoadWav(Write("Clip.wav", WavBytes(c.format, c.channels, 44100, frames)), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "Clip");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 44100);
        // samples() counts frames, 6 in mono and 3 in stereo, while data() holds all 6 interleaved
        // values either way.
        EXPECT_EQ(clip->samples(), 6 / c.channels);
        EXPECT_NEAR(clip->length(), float(6 / c.channels) / 44100.0f, 1e-7);
        ASSERT_EQ(clip->data().size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_NEAR(clip->data()[i], frames[i], c.tolerance) << i;
    }
}

TEST_F(WavFiles, DamagedOrMissingFilesGiveAnErrorNotAClip) {
    auto good = WavBytes(WavFormat::Pcm16, 1, 48000, std::vector<float>(100, 0.1f));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The whole image is a 44-byte header and 200 bytes of data. The first case keeps 25 of the
    // 100 samples under a header that still announces all of them, the second ends just where the
    // fields of the format chunk would begin, and the third keeps the header alone.
    std::vector<Case> cases = {
        {"data cut short", {good.begin(), good.begin() + 44 + 50}},
        {"header cut short", {good.begin(), good.begin() + 20}},
        {"no samples", {good.begin(), good.begin() + 44}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::LoadWav(Write("Bad.wav", c.bytes), error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(dir_ / "Missing.wav", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WavFiles, WavFilesAreRegisteredAsClipAssets) {
    const engine::AssetLoader* loader = nullptr;
    for (const auto& l : engine::AssetLoaders())
        if (l.extension == ".wav") loader = &l;
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->type, &AudioClip::StaticClass());
    std::string error;
    // Goes through the loader table rather than calling LoadWav, so the registration itself is
    // under test.
    auto object = loader->load(Write("Win.wav", WavBytes(WavFormat::Pcm16, 1, 48000, {0.1f, 0.2f})), error);
    ASSERT_TRUE(object) << error;
    auto* clip = dynamic_cast<AudioClip*>(object.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2);
}

// The shipped sounds: every file is a kind the audio loaders decode (WAV, Ogg Vorbis), decodes, and
// holds a sensible clip.
TEST(SoundContent, EveryShippedClipDecodes) {
    const auto sounds = std::filesystem::path(testing_support::SourceResources()) / "Sounds";
    // The directory iterator would throw on a missing folder; this fails first and prints the
    // path.
    ASSERT_TRUE(std::filesystem::is_directory(sounds)) << sounds;
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sounds)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        // Extension and kind must both match, so a stray file in the folder, a text note for
        // example, fails the test instead of being skipped.
        const engine::AssetLoader* loader = nullptr;
        for (const auto& l : engine::AssetLoaders())
            if (l.extension == entry.path().extension() && l.kind == engine::AssetKind::Sound) loader = &l;
        ASSERT_NE(loader, nullptr) << "not a sound file the game reads";
        std::string error;
        auto object = loader->load(entry.path().string(), error);
        auto* clip = dynamic_cast<AudioClip*>(object.get());
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 90.0f);  // the music loop is the longest
        ++clips;
    }
    // Guards against a tree that is nearly empty, where the loop would have little to fail on.
    EXPECT_GT(clips, 60);
}

// Content clips read their header at load and their samples on first use (or ahead of it on a worker):
// the samples are those LoadWav gives, bit for bit, and a file cut or replaced since is no crash.
TEST_F(WavFiles, OpenedClipsDecodeOnFirstUseAsLoadWavDecodes) {
    // The values climb from -100/101 = -0.990 to 99/101 = 0.980 and start again every 200, so they
    // stay inside -1..1. At 16 bits they take 40000 bytes.
    std::vector<float> values;
    for (int i = 0; i < 20000; ++i)
        values.push_back(float(i % 200 - 100) / 101.0f);  // more than one read block
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string path = Write("Song.wav", WavBytes(WavFormat::Pcm16, channels, 22050, values));
        std::string error;
        auto eager = AudioClip::LoadWav(path, error);
        ASSERT_TRUE(eager) << error;
        for (bool prefetch : {false, true}) {
            auto clip = AudioClip::OpenWav(path, error);
            ASSERT_TRUE(clip) << error;
            // Must be asked before data(), which decodes the clip and turns the answer to true.
            EXPECT_FALSE(clip->decoded());
            EXPECT_EQ(clip->name(), "Song");
            EXPECT_EQ(clip->channels(), channels);
            EXPECT_EQ(clip->frequency(), 22050);
            EXPECT_EQ(clip->samples(), eager->samples());
            if (prefetch) clip->Prefetch();
            EXPECT_EQ(clip->data(), eager->data());
            EXPECT_TRUE(clip->decoded());
        }
    }
    // Another format is decoded at once; a cut file is refused at open, as LoadWav refuses it.
    std::string error;
    auto floats = AudioClip::OpenWav(Write("F.wav", WavBytes(WavFormat::Float32, 1, 44100, values)), error);
    ASSERT_TRUE(floats) << error;
    EXPECT_TRUE(floats->decoded());
    auto good = WavBytes(WavFormat::Pcm16, 1, 48000, values);
    // 1000 bytes hold the 44-byte header and 478 of the 20000 samples it announces.
    EXPECT_FALSE(AudioClip::OpenWav(Write("Cut.wav", {good.begin(), good.begin() + 1000}), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WavFiles, AClipWhoseFileShrankSinceItOpenedPlaysAsNothing) {
    const std::vector<float> values(5000, 0.25f);
    auto bytes = WavBytes(WavFormat::Pcm16, 1, 48000, values);
    const std::string path = Write("Gone.wav", bytes);
    std::string error;
    auto clip = AudioClip::OpenWav(path, error);
    ASSERT_TRUE(clip) << error;
    // Has to fall between opening and the first data(): the clip already holds the old header, and
    // the file now has room for 28 of its 5000 samples.
    Write("Gone.wav", {bytes.begin(), bytes.begin() + 100});
    // Starts after the file is opened, so the one line expected below comes from the failed
    // decode, and asking for samples() afterwards must not add a second.
    engine::LogCapture capture;
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->samples(), 0);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("Gone.wav"), std::string::npos);
}
