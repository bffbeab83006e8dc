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
#include "engine/content/asset_loader.h"

namespace engine {
namespace {

// Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, most significant bit first, no final xor.
// Continues `crc` over `size` bytes (null `bytes`: that many zeros), four bytes a step: every clip is
// checked whole at load, two megabytes for a start.
uint32_t OggCrc(uint32_t crc, const unsigned char* bytes, size_t size) {
    using Tables = std::array<std::array<uint32_t, 256>, 4>;
    static const Tables tables = [] {
        Tables t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[0][i] = r;
        }
        // tables[k][i]: the checksum of byte i followed by k zero bytes.
        for (size_t k = 1; k < 4; ++k)
            for (uint32_t i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
        return t;
    }();
    size_t i = 0;
    if (bytes)
        for (; i + 4 <= size; i += 4) {
            crc ^= uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 | uint32_t(bytes[i + 2]) << 8 |
                   uint32_t(bytes[i + 3]);
            crc = tables[3][crc >> 24] ^ tables[2][(crc >> 16) & 0xff] ^ tables[1][(crc >> 8) & 0xff] ^
                  tables[0][crc & 0xff];
        }
    for (; i < size; ++i)
        crc = (crc << 8) ^ tables[0][((crc >> 24) ^ (bytes ? bytes[i] : 0u)) & 0xff];
    return crc;
}

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// What a check of a file's pages found: `problem` is "" for a sound stream, and then the first page's
// first packet (the identification header) and the last page's granule position are known.
struct OggPages {
    std::string problem;
    size_t firstPacket = 0;  // offset of the first packet's bytes
    size_t firstPacketSize = 0;
    uint64_t lastGranule = 0;
};

// stb_vorbis checks no page checksum and decodes what is left of a cut file without a word; a damaged
// clip should be reported. Whole pages back to back, each with its checksum, the last one ending the
// stream: "" when so, else what is wrong.
OggPages CheckOggPages(const unsigned char* bytes, size_t size) {
    constexpr size_t kHeader = 27;  // "OggS", version, flags, granule, serial, sequence, crc, segment count
    OggPages pages;
    auto fail = [&](std::string problem) {
        pages.problem = std::move(problem);
        return pages;
    };
    size_t at = 0;
    bool ended = false;
    while (at < size) {
        if (ended) return fail("bytes after the end of the stream");
        if (size - at < kHeader || std::memcmp(bytes + at, "OggS", 4) != 0)
            return fail(at == 0 ? "not an Ogg file"
                                : "the file is cut short or damaged (no Ogg page where one should be)");
        const size_t segments = bytes[at + 26];
        if (size - at < kHeader + segments)
            return fail("the file is cut short (its last Ogg page is incomplete)");
        size_t length = kHeader + segments;
        for (size_t i = 0; i < segments; ++i)
            length += bytes[at + kHeader + i];
        if (size - at < length) return fail("the file is cut short (its last Ogg page is incomplete)");
        // The checksum is of the page with its own checksum field as zeros.
        uint32_t crc = OggCrc(0, bytes + at, 22);
        crc = OggCrc(crc, nullptr, 4);
        crc = OggCrc(crc, bytes + at + 26, length - 26);
        if (crc != Le32(bytes + at + 22))
            return fail("the file is damaged (an Ogg page's checksum is wrong at byte " + std::to_string(at) +
                        ")");
        if (at == 0) {
            pages.firstPacket = kHeader + segments;
            for (size_t i = 0; i < segments; ++i) {
                pages.firstPacketSize += bytes[kHeader + i];
                if (bytes[kHeader + i] < 255) break;
            }
        }
        ended = (bytes[at + 5] & 0x04) != 0;
        if (ended) pages.lastGranule = uint64_t(Le32(bytes + at + 6)) | uint64_t(Le32(bytes + at + 10)) << 32;
        at += length;
    }
    if (!ended) return fail("the file is cut short (the stream's last page is missing)");
    return pages;
}

std::string OggPagesProblem(const unsigned char* bytes, size_t size) {
    return CheckOggPages(bytes, size).problem;
}

// The stream's length in samples as the decoder counts it: the granule position of the page that ends
// the stream (0 when unknown, saturated below 2^32 - 1).
unsigned StreamLength(uint64_t granule) {
    if (granule == ~uint64_t(0)) return 0;
    if (granule >> 32) return 0xfffffffeu;
    return unsigned(granule);
}

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    bytes.resize(size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::LoadVorbis(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    return DecodeVorbis(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), error);
}

std::unique_ptr<AudioClip> AudioClip::OpenVorbis(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const OggPages pages = CheckOggPages(data, bytes.size());
    if (!pages.problem.empty()) {
        error = pages.problem;
        return nullptr;
    }
    // Only the identification header is read here (the decoder's set-up of its codebooks is most of a
    // start's sound loading): its layout is fixed, and it is alone on the first page. The length is the
    // last page's position, so no audio is decoded. The content check decodes every clip whole.
    const unsigned char* id = data + pages.firstPacket;
    constexpr size_t kIdHeader = 30;
    if (pages.firstPacketSize != kIdHeader || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 ||
        Le32(id + 7) != 0 || (id[29] & 1) == 0) {
        error = "not a readable Ogg Vorbis file (its identification header is wrong)";
        return nullptr;
    }
    const int channels = id[11];
    const uint32_t rate = Le32(id + 12);
    const int small = id[28] & 15, large = id[28] >> 4;
    if (small < 6 || large > 13 || small > large) {
        error = "not a readable Ogg Vorbis file (its block sizes are wrong)";
        return nullptr;
    }
    const unsigned length = StreamLength(pages.lastGranule);
    if (channels < 1 || rate == 0 || rate > unsigned(INT_MAX)) {
        error = "the Vorbis header has no channels or no rate";
        return nullptr;
    }
    if (length == 0 || length > unsigned(INT_MAX)) {
        error = "the Ogg Vorbis file holds no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->channels_ = std::min(channels, 2);
    clip->frequency_ = int(rate);
    clip->frames_ = int(length);
    clip->pending_ = std::make_unique<PendingSamples>(PendingSamples{path, 0, 0, true});
    return clip;
}

AudioClip::Decoded AudioClip::DecodePendingVorbis(const PendingSamples& p) {
    Decoded d;
    std::vector<char> bytes;
    if (!ReadWholeFile(p.path, bytes, d.error)) return d;
    std::unique_ptr<AudioClip> whole = DecodeVorbis(bytes.data(), bytes.size(), "", d.error);
    if (whole) d.samples = whole->data();
    return d;
}

std::unique_ptr<AudioClip> AudioClip::DecodeVorbis(const void* bytes, size_t size, std::string name,
                                                   std::string& error) {
    if (size == 0 || size > size_t(INT_MAX)) {
        error = size == 0 ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Checked before stb_vorbis reads it: its decoder is not hardened against damaged streams.
    if (std::string problem = OggPagesProblem(data, size); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, int(size), &code, nullptr);
    if (!vorbis) {
        error = "not a readable Ogg Vorbis file (stb_vorbis error " + std::to_string(code) + ")";
        return nullptr;
    }
    struct Close {
        stb_vorbis* v;
        ~Close() { stb_vorbis_close(v); }
    } close{vorbis};

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > unsigned(INT_MAX)) {
        error = "the Vorbis header has no channels or no rate";
        return nullptr;
    }
    // The mixer reads mono or stereo; a file with more channels plays its first two.
    const int channels = std::min(info.channels, 2);
    const unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    if (length == 0) {
        error = "the Ogg Vorbis file holds no samples";
        return nullptr;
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
        return nullptr;
    }
    return std::make_unique<AudioClip>(std::move(name), channels, int(info.sample_rate), std::move(samples));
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
