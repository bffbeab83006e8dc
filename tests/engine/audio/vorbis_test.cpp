// Ogg Vorbis clips (the shipped sounds): decoded whole at the file's rate, registered as clip assets that
// decode on first use, and a cut, damaged or foreign file is an error that says so, never a shorter or
// noisy clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_loader.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

using engine::AudioClip;

namespace {

// Reads the file byte for byte, in binary mode so that nothing is translated on the way. A file
// that cannot be opened gives an empty vector, which the size check in the damage test catches.
std::vector<char> ShippedTheme() {
    std::ifstream in(testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisFiles, TheShippedMusicDecodesWholeThroughTheClipLoader) {
    const engine::AssetLoader* loader = nullptr;
    for (const auto& l : engine::AssetLoaders())
        if (l.extension == ".ogg") loader = &l;
    // The pointer stays null when no entry claims the extension, so this has to stop the test
    // before the loader is used.
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->type, &AudioClip::StaticClass());
    EXPECT_EQ(loader->kind, engine::AssetKind::Sound);
    std::string error;
    auto object = loader->load(testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg", error);
    // The cast gives null both for a failed load and for an object of another type, so one
    // assertion covers the two. The clip still belongs to `object`.
    auto* clip = dynamic_cast<AudioClip*>(object.get());
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "Theme");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 72.0f, 0.5f);
    float peak = 0;
    for (float x : clip->data())
        peak = std::max(peak, std::abs(x));
    // A silent decode would pass the checks on rate and length; the peak shows that real sound
    // came out, and the bound below that no sample leaves -1..1.
    EXPECT_GT(peak, 0.25f);
    EXPECT_LE(peak, 1.0f);
}

TEST(VorbisFiles, CutDamagedOrForeignFilesGiveAnErrorNotAClip) {
    const std::vector<char> whole = ShippedTheme();
    // The cases below cut and change the file at its middle, which an empty or tiny file would not
    // allow.
    ASSERT_GT(whole.size(), 100000u);
    std::vector<char> flipped = whole;
    // One bit flips while the size and both ends stay as they were, so only the checksum of the
    // Ogg page around it can tell.
    flipped[whole.size() / 2] ^= 0x10;
    std::vector<char> trailing = whole;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* says;
    };
    // Each case names a fragment of its own message, so a file refused for the wrong reason fails
    // too. The empty one passes a size of 0, perhaps with a null pointer.
    const std::vector<Case> cases = {
        {"cut in half", {whole.begin(), whole.begin() + long(whole.size() / 2)}, "cut short"},
        {"last byte missing", {whole.begin(), whole.end() - 1}, "cut short"},
        {"one byte changed", flipped, "checksum"},
        {"bytes after the end", trailing, "after the end"},
        {"a WAV file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not an Ogg file"},
        {"empty", {}, "empty"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::DecodeVorbis(c.bytes.data(), c.bytes.size(), "Theme", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Opening a clip of the content reads only its first and last pages: it refuses the same file,
        // except for damage in between, which its first decode finds (it plays as nothing).
        const std::string path = dir.path() + "/Case.ogg";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before OpenVorbis reads them. Each round overwrites the same file.
        std::ofstream(path, std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
        // Without this, the message left by DecodeVorbis could satisfy the search below.
        error.clear();
        auto opened = AudioClip::OpenVorbis(path, error);
        if (c.bytes == flipped) {
            ASSERT_TRUE(opened) << error;
            // data() has to come first: it runs the decode that fails, and only then does the
            // length drop to 0.
            EXPECT_TRUE(opened->data().empty());
            EXPECT_EQ(opened->samples(), 0);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadVorbis(dir.path() + "/Missing.ogg", error));
    EXPECT_FALSE(error.empty());
}

// Never asks the opened clip for data(), so its length comes from the ends of the file and is held
// against a full decode.
TEST(VorbisFiles, EveryShippedClipOpensWithTheHeaderAndLengthOfItsWholeDecoding) {
    int clips = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(testing_support::SourceResources() + "/Sounds")) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        ++clips;
        std::string error;
        auto opened = AudioClip::OpenVorbis(entry.path().string(), error);
        ASSERT_TRUE(opened) << error;
        auto whole = AudioClip::LoadVorbis(entry.path().string(), error);
        ASSERT_TRUE(whole) << error;
        EXPECT_EQ(opened->channels(), whole->channels());
        EXPECT_EQ(opened->frequency(), whole->frequency());
        EXPECT_EQ(opened->samples(), whole->samples());
    }
    // An empty folder would skip the loop and pass without checking anything.
    EXPECT_GT(clips, 1);
}

TEST(VorbisFiles, AnOpenedClipKnowsItsLengthAndDecodesAsTheWholeLoadDoesOnAWorkerOrNot) {
    const std::string path = testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg";
    std::string error;
    auto whole = AudioClip::LoadVorbis(path, error);
    ASSERT_TRUE(whole) << error;
    for (bool prefetch : {false, true}) {
        SCOPED_TRACE(prefetch ? "decoded on a worker" : "decoded on first read");
        // A new clip each round, because a decoded one stays decoded and would leave the second
        // way untested.
        auto opened = AudioClip::OpenVorbis(path, error);
        ASSERT_TRUE(opened) << error;
        EXPECT_FALSE(opened->decoded());
        EXPECT_EQ(opened->samples(), whole->samples());
        EXPECT_EQ(opened->channels(), whole->channels());
        EXPECT_EQ(opened->frequency(), whole->frequency());
        // Nothing waits for the worker here: data() must return the full samples whether or not
        // the worker has finished by then.
        if (prefetch) opened->Prefetch();
        EXPECT_EQ(opened->data(), whole->data());
        EXPECT_TRUE(opened->decoded());
    }
}

}  // namespace
