/*
 * Turns play, pause and stop requests into voices on the mixer of the world's AudioSystem, holding
 * voice ids rather than samples. Enabling registers the source, and from then on the system's
 * per-frame Push updates its voices, drops finished ids and begins a start that Play deferred.
 * Disabling silences and unregisters it.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine {

namespace {
AudioSystem* SystemOf(const Component& c) {
    World* world = c.gameObject() && c.gameObject()->scene() ? c.gameObject()->scene()->world() : nullptr;
    return world ? &world->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::Awake() {
    if (!system_) system_ = SystemOf(*this);
}

void AudioSource::OnEnable() {
    // Awake finds nothing when the object has no scene or world yet, so the lookup is repeated
    // here.
    if (!system_) system_ = SystemOf(*this);
    if (!system_) return;
    // A second entry in the system's list would push this source twice a frame.
    if (!registered_) system_->AddSource(this), registered_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Once unregistered, the source gets no more pushes, so a looping voice left running would
    // keep its last volume and position.
    Stop();
    if (system_ && registered_) system_->RemoveSource(this);
    registered_ = false;
}

AudioSource::~AudioSource() {
    // Both conditions fail when the system was destroyed first, since its destructor clears them;
    // otherwise the system would keep a dangling pointer.
    if (system_ && registered_) {
        Stop();
        system_->RemoveSource(this);
    }
}

void AudioSource::Play() {
    if (!system_ || !isActiveAndEnabled()) {
        Log::Warning("[AUDIO] cannot play the disabled audio source on \"" + name() + "\"");
        return;
    }
    Mixer& mixer = system_->mixer();
    mixer.Stop(main_);
    main_ = {};
    startPending_ = false;
    if (!clip) return;
    if (!clip->ready()) {
        startPending_ = true;  // the frame does not wait for a decode on a worker
        // Pause sets this flag even with no start pending, so an old value would make the new
        // sound begin paused.
        pendingPaused_ = false;
        return;
    }
    main_ = mixer.Play(*clip, system_->ParamsFor(*this, 1, loop));
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!system_ || !isActiveAndEnabled()) {
        Log::Warning("[AUDIO] cannot play the disabled audio source on \"" + name() + "\"");
        return;
    }
    if (!oneShot) {
        Log::Warning("[AUDIO] PlayOneShot without a clip on \"" + name() + "\"");
        return;
    }
    Mixer& mixer = system_->mixer();
    std::erase_if(oneShots_, [&mixer](const OneShot& o) { return !mixer.IsActive(o.id); });
    VoiceId id = mixer.Play(*oneShot, system_->ParamsFor(*this, volumeScale, false));
    // The scale is kept because every push computes the volume afresh from the source.
    if (id.IsValid()) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    if (system_) {
        Mixer& mixer = system_->mixer();
        mixer.Stop(main_);
        for (const OneShot& o : oneShots_)
            mixer.Stop(o.id);
    }
    main_ = {};
    startPending_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!system_) return;
    pendingPaused_ = true;
    Mixer& mixer = system_->mixer();
    mixer.SetVoicePaused(main_, true);
    for (const OneShot& o : oneShots_)
        mixer.SetVoicePaused(o.id, true);
}

void AudioSource::UnPause() {
    if (!system_) return;
    pendingPaused_ = false;
    Mixer& mixer = system_->mixer();
    mixer.SetVoicePaused(main_, false);
    for (const OneShot& o : oneShots_)
        mixer.SetVoicePaused(o.id, false);
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    if (startPending_ && !pendingPaused_) return true;
    const Mixer& mixer = system_->mixer();
    auto playing = [&mixer](VoiceId id) { return mixer.IsActive(id) && !mixer.IsPaused(id); };
    if (playing(main_)) return true;
    for (const OneShot& o : oneShots_)
        if (playing(o.id)) return true;
    return false;
}

float AudioSource::time() const {
    return system_ ? float(system_->mixer().TimeSeconds(main_)) : 0.0f;
}

ENGINE_REGISTER_CLASS(AudioSource);

}  // namespace engine
