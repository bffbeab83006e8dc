/*
 * Plays the mixer through an SDL audio device, whose own thread calls back for samples.
 * OpenSdlAudioBackend starts SDL audio and opens the device, then hands both to an SdlBackend,
 * which releases them when destroyed. The mixer gets a lock function so that other threads can
 * hold the callback off, and it must outlive the backend.
 */
#include <SDL.h>

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"
#include "engine/platform/sound_output.h"

namespace engine {
namespace {

class SdlBackend final : public AudioBackend {
public:
    SdlBackend(Mixer& mixer, SDL_AudioDeviceID device, std::string name)
        : mixer_(mixer), device_(device), name_(std::move(name)) {
        // The device opens paused, so the lock is in place before the first callback can run.
        mixer_.SetConsumerLock(&LockDevice, this);
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlBackend() override {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        // Removed only after the device is closed, so a callback is never running without the lock
        // available.
        mixer_.SetConsumerLock(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return name_.c_str(); }
    bool hasDevice() const override { return true; }
    void Advance(double) override {}  // the device's thread pulls the mixer

    static void Callback(void* user, Uint8* stream, int bytes) {
        // Mix takes frames, not bytes: for float stereo, 4096 bytes / (4 * 2) = 512 frames.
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

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(Mixer& mixer, std::string& error) {
    if (NoSoundOutputAtAll()) {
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
    // The callback gets the mixer itself, as the backend does not exist yet when the device is
    // opened.
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // Copied before SDL audio is shut down, which could change SDL's error text.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::make_unique<SdlBackend>(mixer, device, std::string("sdl:") + (driver ? driver : "?"));
}

}  // namespace engine
