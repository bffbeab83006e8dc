/*
 * Runs the shake, the hit-stop and the switch-off pitch from two function-local stores, both
 * emptied when class state is reset. Shake and HitStop first look up the live settings and do
 * nothing without them, while the pitch needs none. A hit-stop sets the time scale to 0 and ends
 * either through its delayed callback or through EndHitStop, whichever comes first.
 */
#include "core/juice.h"

#include <algorithm>

#include "core/cam.h"
#include "core/content_limits.h"
#include "core/game.h"
#include "core/game_sounds.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "screens/screen_actions.h"
#include "services/ads_manager.h"

namespace Quovar {

namespace {
engine::Ref<JuiceSettings>& Current() {
    static engine::Ref<JuiceSettings> current;
    return current;
}
[[maybe_unused]] const bool resetSettings = engine::OnResetClassState(+[] { Current() = nullptr; });
}  // namespace

void JuiceSettings::Describe(engine::ClassBuilder<JuiceSettings>& c) {
    c.Field("hitStopFrames", &JuiceSettings::hitStopFrames).Range(0, ContentLimits::kMaxHitStopFrames);
    c.Field("shakeScale", &JuiceSettings::shakeScale);
}

void JuiceSettings::Awake() {
    QVBehaviour::Awake();
    // The last settings to wake win. The reference reads as null once they are destroyed, which
    // turns shake and hit-stop off.
    Current() = this;
}

JuiceSettings* JuiceSettings::current() {
    return Current().get();
}

ENGINE_REGISTER_CLASS(JuiceSettings);

}  // namespace Quovar

namespace Quovar::Juice {

namespace {
struct State {
    bool stopping = false;
    int stopId = 0;  // which hit-stop a pending end belongs to: an ended one's must not end the next
    // So far in the past that the first switch-off is never taken for a quick one.
    float lastSwitchOff = -1e9f;
    float lastPitch = 1;
    engine::Ref<engine::Transform> shaken;
    engine::Vector3 rest;
};
State& S() {
    static State s;
    return s;
}
[[maybe_unused]] const bool resetJuice = engine::OnResetClassState(+[] { S() = State{}; });

bool AdvertHoldsTime() {
    GameUtils::AdsManager* ads = ScreenActions::Ads();
    return ads && (ads->rewardedVisible || ads->interstitialVisible);
}
}  // namespace

void Shake(float degrees) {
    JuiceSettings* settings = JuiceSettings::current();
    if (!settings || settings->shakeScale <= 0) return;
    degrees *= settings->shakeScale;
    Cam* cam = QVBehaviour::CAM.get();
    engine::Camera* camera = cam ? cam->qvCamera.get() : nullptr;
    if (!camera) return;
    engine::Transform* t = camera->transform();
    State& s = S();
    // The rest angles are read only when the camera changes. Reading them on each call would take
    // a tilt in mid-shake for the rest pose, and the view would drift.
    if (s.shaken.get() != t) {
        s.shaken = t;
        s.rest = t->localEulerAngles();
    }
    // The running shake is stopped before the angles are put back, so that it cannot write over
    // them and the new shake starts from rest.
    engine::Tweens::Kill(t);
    t->SetLocalEulerAngles(s.rest);
    // Held as a reference, not a raw pointer, because the camera may be destroyed before the shake
    // completes.
    engine::Ref<engine::Transform> shaken = t;
    engine::Vector3 rest = s.rest;
    engine::Tweens::ShakeRotation(t, SHAKE_SECONDS, engine::Vector3{degrees, degrees, 0}, 18)
        .OnComplete([shaken, rest] {
            if (shaken) shaken->SetLocalEulerAngles(rest);
        });
}

void Blast() {
    Shake(BLAST_SHAKE_DEGREES);
}

void BossHit() {
    Shake(BOSS_HIT_SHAKE_DEGREES);
}

void HitStop() {
    State& s = S();
    Game* g = QVBehaviour::GAME.get();
    JuiceSettings* settings = JuiceSettings::current();
    if (!settings || settings->hitStopFrames <= 0) return;
    // A scale other than 1 belongs to someone else, and ending the stop would lose it. A second
    // kill during a stop does not lengthen it.
    if (!g || s.stopping || engine::Time::timeScale() != 1 || AdvertHoldsTime()) return;
    s.stopping = true;
    // If stop 1 is ended early and stop 2 begins, the callback of stop 1 finds stopId 2 and leaves
    // stop 2 running.
    const int id = ++s.stopId;
    // With 3 frames the stop lasts 3 / 60 = 0.05 s, whatever the real frame rate.
    engine::Time::SetTimeScale(0);
    // Real time: game time is what stands still.
    g->InvokeCallback(
        float(settings->hitStopFrames) / 60.0f,
        [id] {
            if (!S().stopping || S().stopId != id) return;
            S().stopping = false;
            // An advert that began meanwhile keeps its own pause.
            if (engine::Time::timeScale() == 0 && !AdvertHoldsTime()) engine::Time::SetTimeScale(1);
        },
        true);
}

void EndHitStop() {
    State& s = S();
    if (!s.stopping) return;
    s.stopping = false;
    if (engine::Time::timeScale() == 0 && !AdvertHoldsTime()) engine::Time::SetTimeScale(1);
}

bool hitStopping() {
    return S().stopping;
}

float SwitchOffPitch(float now) {
    State& s = S();
    // Measured from the previous switch-off, not from the first of the streak, so a streak lasts
    // as long as each gap stays within the limit.
    bool quick = now - s.lastSwitchOff <= STREAK_SECONDS;
    s.lastSwitchOff = now;
    // A streak whose first draw is 1.0 goes on with 1.08, 1.16 and so on; the eighth rise would
    // give 1.64 and is held at 1.6.
    s.lastPitch = quick ? std::min(s.lastPitch + STREAK_PITCH_STEP, STREAK_PITCH_MAX)
                        : engine::Random::Range(0.8f, 1.2f);
    return s.lastPitch;
}

void PlaySwitchOff() {
    float pitch = SwitchOffPitch(engine::Time::time());
    GameSounds::Play(GameClip::SwitchOffTv, 1, pitch);
}

}  // namespace Quovar::Juice
