// AudioSource: plays clips from a scene object. One main voice (Play: the source's own clip, looped
// or not) plus any number of overlapping one-shots (PlayOneShot). Volume, pitch and mute changes reach
// every voice of the source within the frame (the AudioSystem pushes them in the render phase).
//
// A source sounds only while it is enabled and its object is active: disabling or deactivating it
// stops all its voices, and playOnAwake plays the clip again each time it is enabled. Spatial blend 0
// is plain 2D sound; 1 fades linearly from full volume at minDistance to silence at maxDistance from
// the AudioListener and pans towards the listener's side of the source (no listener: heard as 2D).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/object/behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource, Behaviour)

    Ref<AudioClip> clip;
    float volume = 1;   // 0..1
    float pitch = 1;    // playback speed; 0..16 (0 holds the sound)
    bool loop = false;  // applies to the main voice
    bool playOnAwake = true;
    bool mute = false;        // keeps playing, silently
    float spatialBlend = 0;   // 0 = 2D, 1 = fully positional
    float minDistance = 1;    // world units: full volume up to here
    float maxDistance = 500;  // silent from here on

    // Plays `clip` from its beginning on the main voice, replacing what that voice played. One-shots
    // keep going. Logs a warning and does nothing when the source is disabled or inactive.
    void Play();
    // Plays `oneShot` once over whatever is playing, at volume x volumeScale (0..1).
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1) {
        PlayOneShot(oneShot.get(), volumeScale);
    }
    void Stop();   // every voice of this source
    void Pause();  // every voice; UnPause resumes them where they were
    void UnPause();

    // Some voice of this source is playing and not paused by Pause (a pause of all audio, for focus
    // loss, leaves it true).
    bool isPlaying() const;
    // Seconds into the main voice's clip (0 when it is not playing).
    float time() const;

    static void Describe(ClassBuilder<AudioSource>& c) {
        c.Field("clip", &AudioSource::clip);
        c.Field("volume", &AudioSource::volume);
        c.Field("pitch", &AudioSource::pitch);
        c.Field("loop", &AudioSource::loop);
        c.Field("playOnAwake", &AudioSource::playOnAwake);
        c.Field("mute", &AudioSource::mute);
        c.Field("spatialBlend", &AudioSource::spatialBlend);
        c.Field("minDistance", &AudioSource::minDistance);
        c.Field("maxDistance", &AudioSource::maxDistance);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId id;
        float volumeScale = 1;
    };
    AudioSystem* system_ = nullptr;
    VoiceId main_;
    // Play was asked while the clip was still decoding ahead (AudioClip::Prefetch): the voice starts
    // at the first frame after the decode is done, paused if Pause came meanwhile. It counts as
    // playing until then, so a caller never sees a gap.
    bool startPending_ = false;
    bool pendingPaused_ = false;
    std::vector<OneShot> oneShots_;
    bool registered_ = false;
};

}  // namespace engine
