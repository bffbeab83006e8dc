/*
 * Connects registered sources and listeners to one mixer and one output backend. Each render phase
 * settles the pause state, recomputes volume, pitch, pan and looping for the sources' voices, then
 * lets the backend advance, so sound mixed there uses this frame's values. Sources and listeners
 * are held as raw pointers: they remove themselves, and the destructor clears their back pointers
 * if the system goes first.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/object/transform.h"
#include "engine/world/world.h"

namespace engine {

namespace {
bool g_headless = false;
// A source straight to one side still reaches the far ear a little, as a head would let it.
constexpr float kMaxPan = 0.8f;
}  // namespace

void AudioSystem::SetHeadless(bool headless) {
    g_headless = headless;
}
bool AudioSystem::headless() {
    return g_headless;
}

AudioSystem::AudioSystem(World& world) : world_(world) {
    if (!g_headless) {
        std::string error;
        backend_ = OpenSdlAudioBackend(mixer_, error);
        if (!backend_) Log::Info("[AUDIO] no audio output device (" + error + "): sound is mixed silently");
    }
    // Covers both a headless run and a failed device, so backend_ is never null after construction
    // and is called unchecked.
    if (!backend_) backend_ = CreateSilentAudioBackend(mixer_);
}

AudioSystem::~AudioSystem() {
    mixer_.StopAll();
    backend_.reset();
    // Components that outlive the system must not call back into it from their own destructors.
    for (AudioSource* s : sources_)
        s->system_ = nullptr, s->registered_ = false;
    for (AudioListener* l : listeners_)
        l->system_ = nullptr, l->registered_ = false;
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    RefreshPause();
}

// Recomputed each frame because the world can pause on its own; SetPaused(false) therefore stays
// silent while the world is paused.
void AudioSystem::RefreshPause() {
    mixer_.SetPaused(paused_ || world_.paused());
}

bool AudioSystem::hasDevice() const {
    return backend_->hasDevice();
}
const char* AudioSystem::backendName() const {
    return backend_->name();
}

std::vector<SoundingVoice> AudioSystem::Sounding() const {
    std::vector<SoundingVoice> out;
    for (const VoiceInfo& v : mixer_.Voices())
        if (!v.paused) out.push_back({v.clip, v.params.volume, v.params.pitch, v.params.loop});
    return out;
}

void AudioSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    RefreshPause();
    for (AudioSource* s : sources_)
        Push(*s);
    mixer_.Collect();
    // A paused world's clocks stand still (its delta is last frame's), so no time passes for sound.
    backend_->Advance(world_.paused() ? 0.0 : double(world_.time().unscaledDeltaTime));
}

void AudioSystem::OnWorldShutdown() {
    mixer_.StopAll();
}

void AudioSystem::AddSource(AudioSource* source) {
    sources_.push_back(source);
}
void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}
void AudioSystem::AddListener(AudioListener* listener) {
    listeners_.push_back(listener);
}
void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& source, float volumeScale, bool loop) const {
    VoiceParams p;
    p.volume =
        source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f);
    p.pitch = source.pitch;
    p.loop = loop;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend > 0 && !listeners_.empty()) {
        const Transform& ears = *listeners_.back()->transform();
        const Vector3 d = source.transform()->position() - ears.position();
        const float distance = d.magnitude();
        // Keeps 0 <= nearD <= farD. With minDistance 10 and maxDistance 5 both become 10, and the
        // first test below catches every distance from 10 up, so the division never sees zero.
        const float nearD = std::max(0.0f, source.minDistance);
        const float farD = std::max(nearD, source.maxDistance);
        float attenuation = 1;
        if (distance >= farD)
            attenuation = 0;
        else if (distance > nearD)
            attenuation = 1 - (distance - nearD) / (farD - nearD);
        // With volume 0.8, blend 0.5, a range of 1 to 11 and distance 6, attenuation is 0.5, the
        // factor 0.75 and the result 0.6.
        p.volume *= (1 - blend) + blend * attenuation;
        // At almost no distance there is no usable direction, so pan keeps its default. Fully to
        // the right at blend 1 gives 0.8.
        if (distance > 1e-4f) p.pan = blend * kMaxPan * Vector3::Dot(d * (1 / distance), ears.right());
    }
    return p;
}

void AudioSystem::Push(AudioSource& source) {
    // A clip removed while its start was pending cancels the start.
    if (source.startPending_ && (!source.clip || source.clip->ready())) {
        source.startPending_ = false;
        if (source.clip)
            source.main_ =
                mixer_.Play(*source.clip, ParamsFor(source, 1, source.loop), source.pendingPaused_);
    }
    if (source.main_.IsValid()) {
        if (mixer_.IsActive(source.main_))
            mixer_.Set(source.main_, ParamsFor(source, 1, source.loop));
        else
            source.main_ = {};
    }
    std::erase_if(source.oneShots_, [this](const AudioSource::OneShot& o) { return !mixer_.IsActive(o.id); });
    for (const auto& o : source.oneShots_)
        mixer_.Set(o.id, ParamsFor(source, o.volumeScale, false));
}

}  // namespace engine
