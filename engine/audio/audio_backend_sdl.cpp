#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {

class SdlBackend final : public AudioBackend {
public:
    SdlBackend(Mixer& mixer, SDL_AudioDeviceID device, std::string name)
        : mixer_(mixer), device_(device), name_(std::move(name)) {
        mixer_.SetConsumerLock(&LockDevice, this);
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlBackend() override {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        mixer_.SetConsumerLock(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return name_.c_str(); }
    bool hasDevice() const override { return true; }
    void Advance(double) override {}  // the device's thread pulls the mixer

    static void Callback(void* user, Uint8* stream, int bytes) {
        static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                       bytes / int(sizeof(float) * Mixer::kChannels));
    }

private:
    static void LockDevice(void* context, bool lock) {
        auto* self = static_cast<SdlBackend*>(context);
        if (lock)
            SDL_LockAudioDevice(self->device_);
        else
            SDL_UnlockAudioDevice(self->device_);
    }

    Mixer& mixer_;
    SDL_AudioDeviceID device_;
    std::string name_;
};

// With no sound card and no sound server, SDL's ALSA driver fails after printing a page of noise to
// the terminal: tell that case apart first (the caller falls back to the silent backend).
bool NoSoundDeviceAtAll() {
    if (std::getenv("SDL_AUDIODRIVER")) return false;  // the user chose: let SDL try
    // No /proc/asound at all: the kernel has no sound support, so there is no card either.
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::error_code ec;
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + socket, ec)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(Mixer& mixer, std::string& error) {
    if (NoSoundDeviceAtAll()) {
        error = "no sound card and no sound server on this machine";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;  // about 11 ms per callback
    want.callback = &SdlBackend::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::make_unique<SdlBackend>(mixer, device, std::string("sdl:") + (driver ? driver : "?"));
}

}  // namespace engine
