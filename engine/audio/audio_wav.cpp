// WAV decoding through SDL's loader, converted to float at the file's own rate, and the ".wav" asset
// loader that makes clips of the files under the content root.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/internal/clip_file.h"
#include "engine/content/asset_loader.h"

namespace engine {

namespace audio {
// Opens at the end so that tellg gives the size, then rewinds and reads everything in one call. An
// empty file succeeds with no bytes; DecodeWav is what turns that into an error.
bool ReadClipFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // tellg gives -1 on failure; without the clamp the cast to size_t would ask for an enormous
    // buffer.
    bytes.resize(size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}
}  // namespace audio

// Decodes at once, unlike OpenWav, which falls back to this for layouts it does not take itself.
// The clip is named after the file without folder or extension: "sfx/jump.wav" becomes "jump".
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!audio::ReadClipFile(path, bytes, error)) return nullptr;
    return DecodeWav(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), error);
}

std::unique_ptr<AudioClip> AudioClip::DecodeWav(const void* bytes, size_t size, std::string name,
                                                std::string& error) {
    // SDL_RWFromConstMem takes its size as an int, so anything above INT32_MAX has to be turned
    // away before the cast.
    if (size == 0 || size > size_t(INT32_MAX)) {
        error = size == 0 ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    // SDL's default quietly decodes what is left of a cut file; a damaged clip should be reported.
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    SDL_AudioSpec wavSpec{};
    Uint8* pcm = nullptr;
    Uint32 pcmBytes = 0;
    // The 1 makes SDL close `rw` whether or not the load succeeds, so no path here closes it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavSpec, &pcm, &pcmBytes)) {
        error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL owns the allocation behind `pcm`; this guard releases it on every return below, the
    // error ones included.
    struct FreeWav {
        Uint8* p;
        ~FreeWav() { SDL_FreeWAV(p); }
    } freeWav{pcm};

    if (wavSpec.channels < 1 || wavSpec.freq <= 0) {
        error = "the WAV header has no channels or no rate";
        return nullptr;
    }
    // The mixer reads mono or stereo; more channels are folded down by SDL.
    const int channels = std::min<int>(wavSpec.channels, 2);
    SDL_AudioCVT cvt;
    // The source and target rates are the same, so only the sample format and channel count
    // change; the mixer resamples during playback.
    if (SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq, AUDIO_F32SYS, Uint8(channels),
                          wavSpec.freq) < 0) {
        error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL converts in place, and the buffer must hold the largest intermediate result, not just
    // the input. Going from 16-bit to float doubles the size, so 1000 bytes need 2000.
    std::vector<Uint8> work(size_t(pcmBytes) * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), pcm, pcmBytes);
    cvt.buf = work.data();
    cvt.len = int(pcmBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("cannot convert the samples (") + SDL_GetError() + ")";
        return nullptr;
    }
    // len_cvt is only filled in by a conversion. When none was needed the input already is float
    // in the right channel count, and its own size counts.
    const size_t outBytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(pcmBytes);
    // Whole frames only: 8000 bytes of stereo float are 2000 values, or 1000 frames. The division
    // drops an incomplete last frame.
    const size_t frames = outBytes / sizeof(float) / size_t(channels);
    if (frames == 0) {
        error = "the WAV file holds no samples";
        return nullptr;
    }
    std::vector<float> samples(frames * size_t(channels));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_unique<AudioClip>(std::move(name), channels, wavSpec.freq, std::move(samples));
}

namespace {

struct File {
    std::FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Assembled byte by byte, lowest first, so the host's byte order does not matter: 44 AC 00 00 in
// hex gives 0xAC44, or 44100. Widening before the shift keeps the top byte out of the sign bit of
// an int.
uint32_t U32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t U16(const unsigned char* b) {
    return uint16_t(b[0] | b[1] << 8);
}

// What OpenWav needs of a RIFF/WAVE header: the format and where the samples lie. False when the
// header is damaged, cut or unusual: the caller then decodes the file through SDL, which says why.
struct WavLayout {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    long dataOffset = 0;
    uint32_t dataBytes = 0;
};

// Walks the chunks after the 12-byte RIFF header until it meets "data", skipping those it does not
// know. `w` may be partly filled when this returns false, so use it only after true.
bool ReadLayout(std::FILE* f, long fileSize, WavLayout& w) {
    unsigned char head[12];
    if (std::fread(head, 1, 12, f) != 12) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    bool haveFormat = false;
    long at = 12;
    // The cap bounds the walk through a file made of countless tiny chunks.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char c[8];
        // `at` is an absolute position, so it does not matter how much of the previous chunk was
        // read.
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(c, 1, 8, f) != 8) return false;
        const uint32_t size = U32(c + 4);
        at += 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, f) != 16) return false;
            w.format = U16(fmt);
            w.channels = U16(fmt + 2);
            w.rate = U32(fmt + 4);
            w.bits = U16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A chunk that claims more bytes than the file has left is refused here, so the
            // samples recorded for later were within the file at this point.
            if (long(size) > fileSize - at) return false;
            w.dataOffset = at;
            w.dataBytes = size;
            return true;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte body at offset 20 puts the next
        // chunk at 26.
        at += long(size) + long(size & 1);
    }
    return false;
}

}  // namespace

// Reads just the header when the layout is simple, and leaves path, offset and value count in
// `pending_` for DecodePending. The file must therefore stay in place until then.
std::unique_ptr<AudioClip> AudioClip::OpenWav(const std::string& path, std::string& error) {
    WavLayout w;
    {
        File file{std::fopen(path.c_str(), "rb")};
        if (!file.f) {
            error = "cannot open the file";
            return nullptr;
        }
        std::fseek(file.f, 0, SEEK_END);
        const long size = std::ftell(file.f);
        std::rewind(file.f);
        if (size <= 0) {
            error = "the file is empty";
            return nullptr;
        }
        if (!ReadLayout(file.f, size, w) || w.format != 1 || w.bits != 16 || w.channels < 1 ||
            w.channels > 2 || w.rate == 0 || w.dataBytes < 2u * w.channels)
            return LoadWav(path, error);  // SDL decodes the rest and says what is wrong with a bad file
    }
    // One frame is two bytes per channel: 176400 bytes of stereo make 44100 frames.
    const size_t frames = w.dataBytes / (2u * w.channels);
    if (frames > size_t(INT32_MAX)) return LoadWav(path, error);
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->channels_ = w.channels;
    clip->frequency_ = int(w.rate);
    clip->frames_ = int(frames);
    clip->pending_ =
        std::make_unique<PendingSamples>(PendingSamples{path, w.dataOffset, frames * w.channels});
    return clip;
}

// Reopens the file, which may have changed since OpenWav. On failure `error` is set and `samples`
// is empty, never a partly decoded clip.
AudioClip::Decoded AudioClip::DecodePending(const PendingSamples& p) {
    if (p.vorbis) return DecodePendingVorbis(p);
    Decoded d;
    File file{std::fopen(p.path.c_str(), "rb")};
    if (!file.f || std::fseek(file.f, p.offset, SEEK_SET) != 0) {
        d.error = "cannot open the file";
        return d;
    }
    // Read in blocks straight into the floats: one buffer the size of the clip, touched once. The
    // factor is SDL's own for 16-bit samples, so a clip sounds the same decoded either way.
    d.samples.reserve(p.values);
    constexpr size_t kBlock = 8192;
    unsigned char raw[2 * kBlock];
    float converted[kBlock];
    // 20000 values are read as blocks of 8192, 8192 and 3616.
    for (size_t left = p.values; left > 0;) {
        const size_t n = std::min(left, kBlock);
        if (std::fread(raw, 2, n, file.f) != n) {
            d.error = "the file is shorter than when it was loaded";
            d.samples.clear();
            return d;
        }
        // The cast to int16_t restores the sign: bytes 00 80 in hex form 0x8000, which is -32768
        // and becomes -1.0, while 16384 becomes 0.5.
        for (size_t i = 0; i < n; ++i)
            converted[i] = float(int16_t(uint16_t(raw[2 * i] | raw[2 * i + 1] << 8))) * 0.000030517578125f;
        d.samples.insert(d.samples.end(), converted, converted + n);
        left -= n;
    }
    return d;
}

namespace {
std::unique_ptr<Object> LoadWavAsset(const std::string& fullPath, std::string& error) {
    return AudioClip::OpenWav(fullPath, error);
}
// The cast is unchecked and relies on the registration below pairing this function with AudioClip
// objects.
void DecodeAll(Object& clip) {
    (void)static_cast<AudioClip&>(clip).data();
}
// Registration is a side effect of initializing this constant at program start; nothing reads the
// value.
[[maybe_unused]] const bool g_wavLoader =
    RegisterAssetLoader(".wav", AssetKind::Sound, AudioClip::StaticClass(), &LoadWavAsset, &DecodeAll);
}  // namespace

}  // namespace engine
