/*
 * Turns requests by clip name into playing audio sources. Each PlayEffect form packs its arguments
 * into a SoundEffectSetup and ends in the last overload, which checks the settings, finds the
 * clip, applies the channel's throttle and plays. Channels are kept in _effects and reused, while
 * music has a single source of its own, made at the first play. Awake must come before any
 * playback because it creates the resources component that holds the clips. The configuration and
 * the player's settings are asked again at each request, so a change needs no copy kept here.
 */
#include "services/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/trace.h"
#include "engine/time/time.h"
#include "services/qv_config.h"
#include "services/qv_data_manager.h"
#include "services/qv_manager.h"

namespace Quovar::GameUtils {

void SoundManager::Awake() {
    BaseManager::Awake();
    engine::GameObject* holder = engine::GameObject::Create("SoundResourcesManager", transform());
    // The clip tables are read just below, so they must be filled by the time AddComponent
    // returns; with an empty music table the prefetch is skipped.
    _rc = holder->AddComponent<SoundResourcesManager>();
    // The music is asked for on the first frame: in a window its samples decode on a worker meanwhile
    // and it starts once they are in. A headless run decodes at that first play, so it stays the same
    // run frame for frame.
    if (!engine::AudioSystem::headless() && MusicAllowed() && !_rc->musics.empty() &&
        _rc->musics.begin()->second)
        _rc->musics.begin()->second->Prefetch();
}

void SoundManager::Start() {
    PlayMusic();
}

// The configuration outranks the player: with SoundEffect off there, the stored setting is not
// consulted. A missing manager, configuration or data manager counts as allowed, so a scene
// without the service layer still has sound.
bool SoundManager::EffectsAllowed() const {
    QVManager* qv = QVManager::instance.get();
    if (!qv) return true;
    if (qv->qvConfig() && !qv->qvConfig()->SoundEffect) return false;
    return !qv->dataManager() || qv->dataManager()->GetSoundEffect();
}

// Same order of checks as EffectsAllowed, for music. The prefetch, PlayMusic, UnPauseMusic and
// RefreshMusic all rely on it.
bool SoundManager::MusicAllowed() const {
    QVManager* qv = QVManager::instance.get();
    if (!qv) return true;
    if (qv->qvConfig() && !qv->qvConfig()->Music) return false;
    return !qv->dataManager() || qv->dataManager()->GetSoundMusic();
}

namespace {
// Leaves the spatial fields at their defaults; the null parent is what makes PlayEffect skip its
// positioning step.
SoundEffectSetup Setup(float volume, float pitch, bool loop, const std::string& key, float delta) {
    SoundEffectSetup s;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.key = key;
    s.delta = delta;
    return s;
}
}  // namespace

void SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
    PlayEffect(song, Setup(volume, 1, false, key, delta));
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key,
                              float delta) {
    PlayEffect(song, Setup(volume, pitch, false, key, delta));
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, bool loop,
                              const std::string& key, float delta) {
    PlayEffect(song, Setup(volume, pitch, loop, key, delta));
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch,
                              engine::Transform* spacialParent, float spacialMaxDistance, bool loop,
                              const std::string& key, float delta) {
    SoundEffectSetup s = Setup(volume, pitch, loop, key, delta);
    s.spacialParent = spacialParent;
    s.spacialMaxDistance = spacialMaxDistance;
    PlayEffect(song, s);
}

void SoundManager::PlayEffect(const std::string& song, const SoundEffectSetup& setup) {
    if (!EffectsAllowed()) return;
    engine::AudioClip* clip = nullptr;
    if (_rc) {
        auto it = _rc->effects.find(song);
        if (it != _rc->effects.end()) clip = it->second.get();
    }
    if (!clip) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + song);
        return;
    }
    // Name and key are joined, so "Hit" with key "2" plays on channel "Hit2", apart from plain
    // "Hit". With an empty key the channel is the bare name, which is what SetEffectPaused looks
    // up.
    const std::string channelKey = song + setup.key;
    const float now = engine::Time::time();
    auto it = _effects.find(channelKey);
    // With delta 0.03, a sound played at 10.00 closes its channel until 10.03: a request at 10.02
    // is dropped, and one at 10.03 plays. A dropped request does not push the limit further.
    if (it != _effects.end() && it->second.audioSource && now < it->second.time) return;

    // An entry can outlive its audio source, for instance when the source was moved under a parent
    // that is later destroyed. insert_or_assign then replaces the dead entry, where a plain insert
    // would keep it.
    if (it == _effects.end() || !it->second.audioSource) {
        engine::GameObject* holder = engine::GameObject::Create("AudioSourceEffects-" + song, transform());
        SoundElement element;
        element.audioSource = holder->AddComponent<engine::AudioSource>();
        it = _effects.insert_or_assign(channelKey, element).first;
    }
    SoundElement& channel = it->second;
    engine::AudioSource* source = channel.audioSource.get();
    channel.time = now + setup.delta;
    source->volume = setup.volume;
    source->pitch = setup.pitch;
    // Moved under the parent at its origin, the source follows it as it moves.
    if (engine::Transform* parent = setup.spacialParent.get()) {
        source->transform()->SetParent(parent, false);
        source->transform()->SetLocalPosition(engine::Vector3::zero());
        source->maxDistance = setup.spacialMaxDistance;
        source->spatialBlend = 1;
    }
    // A loop has to own the source's clip and loop flag, since SetEffectPaused accepts only a
    // source whose loop flag is set.
    if (setup.loop) {
        source->clip = clip;
        source->loop = true;
        source->Play();
    } else {
        source->PlayOneShot(clip, 1);
    }
    engine::Trace::Record(
        "sound", {{"name", song}, {"volume", setup.volume}, {"pitch", setup.pitch}, {"loop", setup.loop}});
}

// Uses the same game clock as the effect throttle, so the walking window is measured in game time.
bool SoundManager::AdmitFootstep(int robot, float distance) {
    return _footsteps.Admit(robot, distance, engine::Time::time());
}

// An unknown name returns quietly, as the effect may not have been played yet; a channel that
// exists but has no source or does not loop is logged as an error.
void SoundManager::SetEffectPaused(const std::string& song, bool paused) {
    auto it = _effects.find(song);
    if (it == _effects.end()) return;
    engine::AudioSource* source = it->second.audioSource.get();
    if (!source || !source->loop) {
        engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + song);
        return;
    }
    if (paused) {
        source->Pause();
        engine::Trace::Record("pause", {{"name", song}});
    } else {
        source->UnPause();
        engine::Trace::Record("unpause", {{"name", song}});
    }
}

void SoundManager::PauseEffect(const std::string& song) {
    SetEffectPaused(song, true);
}
void SoundManager::UnPauseEffect(const std::string& song) {
    SetEffectPaused(song, false);
}

void SoundManager::PlayMusic() {
    if (!MusicAllowed() || !_rc || _rc->musics.empty()) return;
    engine::AudioClip* clip = _rc->musics.begin()->second.get();
    if (!clip) return;
    if (!_audioSourceMusics) {
        engine::GameObject* holder = engine::GameObject::Create("AudioSourceMusics", transform());
        _audioSourceMusics = holder->AddComponent<engine::AudioSource>();
    }
    engine::AudioSource* m = _audioSourceMusics.get();
    // Asking again for the music already playing leaves it running instead of restarting it from
    // the beginning.
    if (m->clip == clip && m->isPlaying()) return;
    m->clip = clip;
    m->loop = true;
    m->volume = 0.6f;
    m->Play();
    _musicPaused = false;
    engine::Trace::Record("sound",
                          {{"name", clip->name()}, {"volume", m->volume}, {"pitch", 1}, {"loop", true}});
}

void SoundManager::PauseMusic() {
    if (!_audioSourceMusics) return;
    _audioSourceMusics->Pause();
    _musicPaused = true;
}

void SoundManager::UnPauseMusic() {
    // Resumes only what PauseMusic paused. The flag is cleared even when music is no longer
    // allowed, so music switched off during a pause stays silent.
    if (!_audioSourceMusics || !_musicPaused) return;
    _musicPaused = false;
    if (MusicAllowed()) _audioSourceMusics->UnPause();
}

void SoundManager::StopMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Stop();
    // Without this, a later UnPauseMusic would try to resume music that was stopped on purpose.
    _musicPaused = false;
}

void SoundManager::RefreshMusic() {
    // Reads the setting afresh, so the new value must be stored before this is called.
    if (MusicAllowed())
        PlayMusic();
    else
        StopMusic();
}

ENGINE_REGISTER_CLASS(SoundManager);

}  // namespace Quovar::GameUtils
