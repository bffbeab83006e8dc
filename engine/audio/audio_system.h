// AudioSystem: the world's sound. It owns the mixer and its backend (an SDL output device, or the
// silent backend when none opens or the run is headless), and once per frame, in the render phase,
// pushes every enabled AudioSource's volume, pitch and position to its voices and lets the silent
// backend advance by the frame's real time. Created on demand by the first AudioSource or listener.
//
// Sound follows real time: the game's time scale does not slow or stop it. SetPaused(true) (focus
// loss) holds every voice where it is and silences the output; so does a paused World.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/world/frame_system.h"

namespace engine {

class World;
class AudioSource;
class AudioListener;
class AudioBackend;

// One voice as tests and traces see it.
struct SoundingVoice {
    std::string clip;
    float volume = 1;  // effective gain: source volume x one-shot scale x distance, 0 when muted
    float pitch = 1;
    bool loop = false;
};

class AudioSystem final : public FrameSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Process-wide, read when a world's AudioSystem is created: true opens no device (headless runs
    // and tests), so sound is mixed silently on the main thread. Default false.
    static void SetHeadless(bool headless);
    static bool headless();

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    bool hasDevice() const;
    const char* backendName() const;

    // Voices playing now (not paused), in voice order. Allocates; for tests and traces.
    std::vector<SoundingVoice> Sounding() const;

    Mixer& mixer() { return mixer_; }

    // ---- FrameSystem ----
    unsigned phases() const override { return PhaseBit(FramePhase::Render); }
    void RunPhase(FramePhase phase) override;
    void OnWorldShutdown() override;

    // ---- engine internals (AudioSource, AudioListener) ----
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    // The voice parameters of `source` now (its volume, pitch, mute, spatial blend and the listener).
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale, bool loop) const;
    // Pushes `source`'s state to its voices (called every frame, and at once by Play).
    void Push(AudioSource& source);

private:
    void RefreshPause();

    World& world_;
    Mixer mixer_;  // declared before the backend: the device thread stops before the mixer goes
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;      // enabled sources, in the order they were enabled
    std::vector<AudioListener*> listeners_;  // enabled listeners; the last one hears
    bool paused_ = false;
};

}  // namespace engine
