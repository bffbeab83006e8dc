// WAV decoding through SDL's loader, converted to float at the file's own rate, and the ".wav" asset
// loader that makes clips of the files under the content root.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_loader.h"

namespace engine {

// Reads the whole file into memory and hands it to DecodeWav. The clip is named after the file
// without folder or extension: "Sounds/Hit.wav" becomes "Hit".
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), error);
}

std::unique_ptr<AudioClip> AudioClip::DecodeWav(const void* bytes, size_t size, std::string name,
                                                std::string& error) {
    // The upper limit is there because SDL_RWFromConstMem takes the size as an int.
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
    // The 1 makes SDL close rw itself, on failure as well, so no path here has to.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavSpec, &pcm, &pcmBytes)) {
        error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Frees SDL's buffer on every return below, the error returns included.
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
    // Source and target rates are the same, so only the sample format and the channel count
    // change.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq, AUDIO_F32SYS, Uint8(channels),
                          wavSpec.freq) < 0) {
        error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, the input
    // length times len_mult. For example, 1000 bytes of 16-bit mono hold 500 samples and grow to
    // 2000 bytes of float.
    std::vector<Uint8> work(size_t(pcmBytes) * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), pcm, pcmBytes);
    cvt.buf = work.data();
    cvt.len = int(pcmBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("cannot convert the samples (") + SDL_GetError() + ")";
        return nullptr;
    }
    // len_cvt is meaningful only after a conversion; samples that already have the target format
    // keep their original byte count. In the example above, 2000 bytes / 4 / 1 channel gives 500
    // frames.
    const size_t outBytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(pcmBytes);
    const size_t frames = outBytes / sizeof(float) / size_t(channels);
    if (frames == 0) {
        error = "the WAV file holds no samples";
        return nullptr;
    }
    // Sized in whole frames, so stray bytes of an incomplete last frame are left out.
    std::vector<float> samples(frames * size_t(channels));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_unique<AudioClip>(std::move(name), channels, wavSpec.freq, std::move(samples));
}

namespace {
std::unique_ptr<Object> LoadWavAsset(const std::string& fullPath, std::string& error) {
    return AudioClip::LoadWav(fullPath, error);
}
// The variable exists so that its initialiser registers the loader during static initialisation;
// its value is not read.
[[maybe_unused]] const bool g_wavLoader =
    RegisterAssetLoader(".wav", AssetKind::Sound, AudioClip::StaticClass(), &LoadWavAsset);
}  // namespace

}  // namespace engine
