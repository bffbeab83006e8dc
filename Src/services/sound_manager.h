// SoundManager: sound effects by clip name, one channel per clip name and key, each with a throttle
// (a request within `delta` seconds of game time of the last one on that channel is dropped), and the
// music loop. Clips come from "Sounds/Effects" and "Sounds/Musics" (SoundResourcesManager).
#pragma once

#include <map>
#include <string>

#include "services/base_manager.h"
#include "services/sound_manager_footsteps.h"
#include "services/sound_resources_manager.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Quovar::GameUtils {

// One request; fields at their defaults unless a PlayEffect form sets them.
struct SoundEffectSetup {
    float delta = 0.03f;
    std::string key;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    engine::Ref<engine::Transform> spacialParent;
    float spacialMaxDistance = 10;
};

// One channel: an audio source on a child named "AudioSourceEffects-" + clip, and the game time
// before which it refuses new requests.
struct SoundElement {
    engine::Ref<engine::AudioSource> audioSource;
    float time = 0;
};

class SoundManager : public BaseManager {
    ENGINE_CLASS(SoundManager, BaseManager)

    void PlayEffect(const std::string& song, float volume, const std::string& key, float delta);
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key, float delta);
    void PlayEffect(const std::string& song, float volume, float pitch, bool loop, const std::string& key,
                    float delta);
    void PlayEffect(const std::string& song, float volume, float pitch, engine::Transform* spacialParent,
                    float spacialMaxDistance, bool loop, const std::string& key, float delta);
    void PlayEffect(const std::string& song, const SoundEffectSetup& setup);
    // A looping channel of that name pauses (or resumes); a one-shot channel logs an error.
    void PauseEffect(const std::string& song);
    void UnPauseEffect(const std::string& song);

    // The first clip of "Sounds/Musics", looped, while music is on in the configuration and settings.
    void PlayMusic();
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    // Starts or stops the music after the music setting changed.
    void RefreshMusic();

    void Awake() override;
    void Start() override;

    // Whether a robot's footstep may sound now: only the nearest walking robots are heard.
    bool AdmitFootstep(int robot, float distance);

    SoundResourcesManager* resources() const { return _rc.get(); }
    const std::map<std::string, SoundElement>& channels() const { return _effects; }

private:
    bool EffectsAllowed() const;
    bool MusicAllowed() const;
    void SetEffectPaused(const std::string& song, bool paused);

    engine::Ref<SoundResourcesManager> _rc;
    std::map<std::string, SoundElement> _effects;
    engine::Ref<engine::AudioSource> _audioSourceMusics;
    bool _musicPaused = false;
    FootstepCap _footsteps;
};

}  // namespace Quovar::GameUtils
