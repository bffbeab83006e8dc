// AudioBackend: where the mixer's output goes. The SDL device pulls it from its own thread; the
// silent backend (no device: headless runs, CI, no sound card) mixes on the main thread into nothing,
// by the real time each frame took, so voices still end and loops still wrap on time.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;  // "sdl:<driver>" or "silent"
    virtual bool hasDevice() const = 0;
    // Once per frame, main thread: the real seconds the frame took.
    virtual void Advance(double realSeconds) = 0;
};

// Opens the default output device at 48 kHz float stereo. Null and `error` set when none opens.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(Mixer& mixer, std::string& error);
std::unique_ptr<AudioBackend> CreateSilentAudioBackend(Mixer& mixer);

}  // namespace engine
