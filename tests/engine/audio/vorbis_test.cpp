// Ogg Vorbis clips (the shipped sounds): decoded whole at the file's rate, registered as clip assets that
// decode on first use, and a cut, damaged or foreign file is an error that says so, never a shorter or
// noisy clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_loader.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

using engine::AudioClip;

namespace {

std::vector<char> ShippedTheme() {
    std::ifstream in(testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rewrites the first page's checksum after a change to it, so only the change is wrong.
void ResealFirstPage(std::vector<char>& file) {
    const size_t length = 27 + size_t(uint8_t(file[26])) + size_t(uint8_t(file[27]));  // one segment
    for (int i = 22; i < 26; ++i)
        file[size_t(i)] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint32_t(uint8_t(file[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        file[size_t(22 + i)] = char(crc >> (8 * i));
}

TEST(VorbisFiles, TheShippedMusicDecodesWholeThroughTheClipLoader) {
    const engine::AssetLoader* loader = nullptr;
    for (const auto& l : engine::AssetLoaders())
        if (l.extension == ".ogg") loader = &l;
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->type, &AudioClip::StaticClass());
    EXPECT_EQ(loader->kind, engine::AssetKind::Sound);
    std::string error;
    auto object = loader->load(testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg", error);
    auto* clip = dynamic_cast<AudioClip*>(object.get());
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "Theme");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 72.0f, 0.5f);
    float peak = 0;
    for (float x : clip->data())
        peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.25f);
    EXPECT_LE(peak, 1.0f);
}

TEST(VorbisFiles, CutDamagedOrForeignFilesGiveAnErrorNotAClip) {
    const std::vector<char> whole = ShippedTheme();
    ASSERT_GT(whole.size(), 100000u);
    std::vector<char> flipped = whole;
    flipped[whole.size() / 2] ^= 0x10;
    std::vector<char> trailing = whole;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* says;
    };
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
        // Opening a clip of the content refuses the same file, before any sample is decoded.
        const std::string path = dir.path() + "/Case.ogg";
        std::ofstream(path, std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
        error.clear();
        EXPECT_FALSE(AudioClip::OpenVorbis(path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadVorbis(dir.path() + "/Missing.ogg", error));
    EXPECT_FALSE(error.empty());
}

TEST(VorbisFiles, AWrongIdentificationHeaderIsRefusedAtOpenThoughItsPagesAreSound) {
    const std::vector<char> whole = ShippedTheme();
    ASSERT_EQ(whole[26], 1) << "the identification header is alone on the first page";
    // Offsets in the file: the header starts after the 27-byte page header and its one lacing value.
    struct Case {
        const char* what;
        size_t at;
        std::vector<char> value;
    };
    const std::array<Case, 5> cases = {{
        {"no channels", 28 + 11, {0}},
        {"no rate", 28 + 12, {0, 0, 0, 0}},
        {"a later version", 28 + 7, {1}},
        {"block sizes the wrong way round", 28 + 28, {char(0x8b)}},
        {"not the identification packet", 28, {3}},
    }};
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = whole;
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + long(c.at));
        ResealFirstPage(bytes);
        std::string error;
        EXPECT_FALSE(AudioClip::DecodeVorbis(bytes.data(), bytes.size(), "Theme", error));
        const std::string path = dir.path() + "/Case.ogg";
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        error.clear();
        EXPECT_FALSE(AudioClip::OpenVorbis(path, error));
        EXPECT_FALSE(error.empty());
    }
    // The resealing alone changes nothing.
    std::vector<char> resealed = whole;
    ResealFirstPage(resealed);
    EXPECT_EQ(resealed, whole);
}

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
    EXPECT_GT(clips, 1);
}

TEST(VorbisFiles, AnOpenedClipKnowsItsLengthAndDecodesAsTheWholeLoadDoesOnAWorkerOrNot) {
    const std::string path = testing_support::SourceResources() + "/Sounds/Musics/Theme.ogg";
    std::string error;
    auto whole = AudioClip::LoadVorbis(path, error);
    ASSERT_TRUE(whole) << error;
    for (bool prefetch : {false, true}) {
        SCOPED_TRACE(prefetch ? "decoded on a worker" : "decoded on first read");
        auto opened = AudioClip::OpenVorbis(path, error);
        ASSERT_TRUE(opened) << error;
        EXPECT_FALSE(opened->decoded());
        EXPECT_EQ(opened->samples(), whole->samples());
        EXPECT_EQ(opened->channels(), whole->channels());
        EXPECT_EQ(opened->frequency(), whole->frequency());
        if (prefetch) opened->Prefetch();
        EXPECT_EQ(opened->data(), whole->data());
        EXPECT_TRUE(opened->decoded());
    }
}

}  // namespace
