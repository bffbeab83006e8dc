// Ogg Vorbis decoding through stb_vorbis, to float at the file's own rate, and the ".ogg" asset loader.
// The music ships compressed (an eighth of its WAV size): what a phone's browser downloads.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/clip_file.h"
#include "engine/content/asset_loader.h"

namespace engine {
namespace {

// Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, most significant bit first, no final xor.
uint32_t OggCrc(const unsigned char* bytes, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xff];
    return crc;
}

constexpr size_t kPageHeader = 27;  // "OggS", version, flags, granule, serial, sequence, crc, segment count

struct OggPage {
    size_t length = 0;      // header, segment table and body
    bool complete = false;  // all of it inside the file
    bool checksumOk = false;
    bool endsStream = false;
    uint64_t granule = 0;  // for Vorbis: the samples decoded by the end of this page
};

// The page starting at `at`, which must hold "OggS"; false when not even its header fits.
bool ReadPage(const unsigned char* bytes, size_t size, size_t at, OggPage& page) {
    if (size - at < kPageHeader || std::memcmp(bytes + at, "OggS", 4) != 0) return false;
    const size_t segments = bytes[at + 26];
    if (size - at < kPageHeader + segments) return true;  // incomplete
    page.length = kPageHeader + segments;
    for (size_t i = 0; i < segments; ++i)
        page.length += bytes[at + kPageHeader + i];
    page.complete = size - at >= page.length;
    if (!page.complete) return true;
    std::vector<unsigned char> copy(bytes + at, bytes + at + page.length);
    const uint32_t stored =
        uint32_t(copy[22]) | uint32_t(copy[23]) << 8 | uint32_t(copy[24]) << 16 | uint32_t(copy[25]) << 24;
    std::fill(copy.begin() + 22, copy.begin() + 26, 0);
    page.checksumOk = OggCrc(copy.data(), copy.size()) == stored;
    page.endsStream = (bytes[at + 5] & 0x04) != 0;
    for (int i = 7; i >= 0; --i)
        page.granule = page.granule << 8 | bytes[at + 6 + size_t(i)];
    return true;
}

// stb_vorbis checks no page checksum and decodes what is left of a cut file without a word; a damaged
// clip should be reported. Whole pages back to back, each with its checksum, the last one ending the
// stream: "" when so, else what is wrong.
std::string OggPagesProblem(const unsigned char* bytes, size_t size) {
    size_t at = 0;
    bool ended = false;
    while (at < size) {
        if (ended) return "bytes after the end of the stream";
        OggPage page;
        if (!ReadPage(bytes, size, at, page))
            return at == 0 ? "not an Ogg file"
                           : "the file is cut short or damaged (no Ogg page where one should be)";
        if (!page.complete) return "the file is cut short (its last Ogg page is incomplete)";
        if (!page.checksumOk)
            return "the file is damaged (an Ogg page's checksum is wrong at byte " + std::to_string(at) + ")";
        ended = page.endsStream;
        at += page.length;
    }
    return ended ? "" : "the file is cut short (the stream's last page is missing)";
}

// What a clip of the content needs before its samples: its shape, read from the first page (the
// identification header) and the last (the stream's length), without decoding or walking the pages in
// between. A cut file, bytes after the stream or a foreign file are refused here; damage in between
// is found when the samples are decoded (and by the content check, which decodes every clip).
struct VorbisShape {
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
};
std::string VorbisShapeProblem(const unsigned char* bytes, size_t size, VorbisShape& shape) {
    OggPage first;
    if (!ReadPage(bytes, size, 0, first)) return "not an Ogg file";
    if (!first.complete) return "the file is cut short (its last Ogg page is incomplete)";
    if (!first.checksumOk) return "the file is damaged (an Ogg page's checksum is wrong at byte 0)";
    const size_t packet = kPageHeader + bytes[26];
    // The identification packet: 1, "vorbis", version (4 bytes), channels (1), rate (4, little-endian).
    if (first.length - packet < 16 || bytes[packet] != 1 || std::memcmp(bytes + packet + 1, "vorbis", 6) != 0)
        return "not an Ogg Vorbis file (no Vorbis identification header)";
    shape.channels = bytes[packet + 11];
    const uint32_t rate = uint32_t(bytes[packet + 12]) | uint32_t(bytes[packet + 13]) << 8 |
                          uint32_t(bytes[packet + 14]) << 16 | uint32_t(bytes[packet + 15]) << 24;
    if (shape.channels < 1 || rate == 0 || rate > uint32_t(INT_MAX))
        return "the Vorbis header has no channels or no rate";
    shape.rate = int(rate);
    // The last whole page with a good checksum, searched back from the end over at most one page's size.
    constexpr size_t kLongestPage = kPageHeader + 255 + 255 * 255;
    const size_t lowest = size > kLongestPage ? size - kLongestPage : 0;
    for (size_t at = size >= kPageHeader ? size - kPageHeader : 0;; --at) {
        OggPage page;
        if (ReadPage(bytes, size, at, page) && page.complete && page.checksumOk) {
            if (at + page.length < size)
                return page.endsStream ? "bytes after the end of the stream"
                                       : "the file is cut short (its last Ogg page is incomplete)";
            if (!page.endsStream) return "the file is cut short (the stream's last page is missing)";
            shape.frames = page.granule;
            return "";
        }
        if (at == lowest) break;
    }
    return "the file is cut short or damaged (no whole Ogg page at its end)";
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::LoadVorbis(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!audio::ReadClipFile(path, bytes, error)) return nullptr;
    return DecodeVorbis(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), error);
}

std::unique_ptr<AudioClip> AudioClip::OpenVorbis(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!audio::ReadClipFile(path, bytes, error)) return nullptr;
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    // Not stb_vorbis's own open: it builds every codebook, which at a start of sixty clips was the
    // largest part of the time to the first frame.
    VorbisShape shape;
    if (std::string problem =
            VorbisShapeProblem(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), shape);
        !problem.empty()) {
        error = problem;
        return nullptr;
    }
    if (shape.frames == 0 || shape.frames > uint64_t(INT_MAX)) {
        error = "the Ogg Vorbis file holds no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->channels_ = std::min(shape.channels, 2);
    clip->frequency_ = shape.rate;
    clip->frames_ = int(shape.frames);
    clip->pending_ = std::make_unique<PendingSamples>(PendingSamples{path, 0, 0, true});
    return clip;
}

namespace {
// The samples of a whole Ogg Vorbis image (interleaved when stereo). Makes no engine object, so a
// worker thread may run it: the object table is the main thread's.
bool DecodeVorbisSamples(const void* bytes, size_t size, int& channelsOut, int& rateOut,
                         std::vector<float>& out, std::string& error) {
    if (size == 0 || size > size_t(INT_MAX)) {
        error = size == 0 ? "the file is empty" : "the file is too large";
        return false;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Checked before stb_vorbis reads it: its decoder is not hardened against damaged streams.
    if (std::string problem = OggPagesProblem(data, size); !problem.empty()) {
        error = problem;
        return false;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, int(size), &code, nullptr);
    if (!vorbis) {
        error = "not a readable Ogg Vorbis file (stb_vorbis error " + std::to_string(code) + ")";
        return false;
    }
    struct Close {
        stb_vorbis* v;
        ~Close() { stb_vorbis_close(v); }
    } close{vorbis};

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > unsigned(INT_MAX)) {
        error = "the Vorbis header has no channels or no rate";
        return false;
    }
    // The mixer reads mono or stereo; a file with more channels plays its first two.
    const int channels = std::min(info.channels, 2);
    const unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    if (length == 0) {
        error = "the Ogg Vorbis file holds no samples";
        return false;
    }
    std::vector<float> samples(size_t(length) * size_t(channels));
    size_t frames = 0;
    while (frames < length) {
        const int got = stb_vorbis_get_samples_float_interleaved(
            vorbis, channels, samples.data() + frames * size_t(channels),
            int(std::min<size_t>(size_t(length) - frames, 1u << 16) * size_t(channels)));
        if (got <= 0) break;
        frames += size_t(got);
    }
    if (frames != length || stb_vorbis_get_error(vorbis) != VORBIS__no_error) {
        error = "the Vorbis stream is damaged (decoded " + std::to_string(frames) + " of " +
                std::to_string(length) + " samples)";
        return false;
    }
    channelsOut = channels;
    rateOut = int(info.sample_rate);
    out = std::move(samples);
    return true;
}
}  // namespace

AudioClip::Decoded AudioClip::DecodePendingVorbis(const PendingSamples& p) {
    Decoded d;
    std::vector<char> bytes;
    if (!audio::ReadClipFile(p.path, bytes, d.error)) return d;
    int channels = 0, rate = 0;
    DecodeVorbisSamples(bytes.data(), bytes.size(), channels, rate, d.samples, d.error);
    return d;
}

std::unique_ptr<AudioClip> AudioClip::DecodeVorbis(const void* bytes, size_t size, std::string name,
                                                   std::string& error) {
    int channels = 0, rate = 0;
    std::vector<float> samples;
    if (!DecodeVorbisSamples(bytes, size, channels, rate, samples, error)) return nullptr;
    return std::make_unique<AudioClip>(std::move(name), channels, rate, std::move(samples));
}

namespace {
std::unique_ptr<Object> OpenVorbisAsset(const std::string& fullPath, std::string& error) {
    return AudioClip::OpenVorbis(fullPath, error);
}
void DecodeAll(Object& clip) {
    (void)static_cast<AudioClip&>(clip).data();
}
[[maybe_unused]] const bool g_vorbisLoader =
    RegisterAssetLoader(".ogg", AssetKind::Sound, AudioClip::StaticClass(), &OpenVorbisAsset, &DecodeAll);
}  // namespace

}  // namespace engine
