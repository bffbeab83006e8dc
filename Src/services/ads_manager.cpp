/*
 * Runs interstitial and rewarded adverts as a timed card over a stopped game, then hands control
 * back through the caller's callback. A request that passes its checks stores the callback and
 * pauses the music; Show freezes game time, Update counts down in real time, and Finish restores
 * everything before calling back. A refused or failed request still calls back, so the game's flow
 * can continue. One _showing state covers both kinds, and a delayed interstitial holds it while it
 * waits.
 */
#include "services/ads_manager.h"

#include "core/stored_keys.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"
#include "services/advert_card.h"
#include "services/qv_config.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar::GameUtils {

namespace {
[[maybe_unused]] const bool modeReset = engine::OnResetClassState(&AdsManager::ResetMode);

SoundManager* Sounds() {
    QVManager* qv = QVManager::instance.get();
    return qv ? qv->soundManager() : nullptr;
}
}  // namespace

const char* AdsModeName(AdsMode m) {
    switch (m) {
        case AdsMode::Watch:
            return "watch";
        case AdsMode::Skip:
            return "skip";
        case AdsMode::None:
            return "none";
        case AdsMode::Fail:
            return "fail";
        case AdsMode::Instant:
            return "instant";
    }
    return "watch";
}

// Matches against AdsModeName, so both directions share one spelling. On unknown text `out` is
// left untouched and keeps the caller's value. A new mode must also be added to this list.
bool ParseAdsMode(const std::string& text, AdsMode& out) {
    for (AdsMode m : {AdsMode::Watch, AdsMode::Skip, AdsMode::None, AdsMode::Fail, AdsMode::Instant})
        if (text == AdsModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

void AdsManager::Describe(engine::ClassBuilder<AdsManager>& c) {
    c.Field("interstitialSeconds", &AdsManager::interstitialSeconds);
    c.Field("rewardedSeconds", &AdsManager::rewardedSeconds);
    c.Field("card", &AdsManager::card);
}

void AdsManager::Record(const char* type, const char* event) const {
    engine::Trace::Record("ad", {{"type", type}, {"event", event}});
}

float AdsManager::Interval() const {
    QVManager* qv = QVManager::instance.get();
    return qv && qv->qvConfig() ? qv->qvConfig()->InterstitialInterval : DEFAULT_INTERSTITIAL_INTERVAL;
}

int AdsManager::LevelsStarted() {
    return engine::Prefs::GetInt(StoredKeys::PLAYER_GAME_COUNT, 0);
}

// Without a config there is no pacing. A negative _levelsAtLastInterstitial means none has
// finished yet, so the gap test is passed over. With a gap of 3 and the last advert at 5 levels
// started, 7 is refused and 8 is allowed.
bool AdsManager::PacingAllows() const {
    QVManager* qv = QVManager::instance.get();
    if (!qv || !qv->qvConfig()) return true;
    const QVConfig& config = *qv->qvConfig();
    int levels = LevelsStarted();
    if (levels < config.InterstitialAfterLevels) return false;
    if (_secondsSinceLaunch < config.InterstitialAfterSeconds) return false;
    return _levelsAtLastInterstitial < 0 ||
           levels - _levelsAtLastInterstitial >= config.InterstitialLevelsBetween;
}

void AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    Record("interstitial", "requested");
    QVManager* qv = QVManager::instance.get();
    bool enabled = !(qv && qv->qvConfig()) || qv->qvConfig()->Interstitial;
    bool loaded = mode != AdsMode::None;
    // Force bypasses the countdown and the level pacing only; the config switch, the mode and an
    // advert already showing can still refuse.
    bool paced = force || (_countdown <= 0 && PacingAllows());
    bool may = _interstitialAllowed && enabled && paced && loaded && !IsShowing();
    if (!may) {
        // A block set through _interstitialAllowed lasts for one request: the refusal lifts it,
        // whichever check caused that refusal.
        _interstitialAllowed = true;
        Record("interstitial", "skipped");
        if (action) action();
        return;
    }
    _interstitialAction = std::move(action);
    if (SoundManager* s = Sounds()) s->PauseMusic();
    // Zero or a negative delay, such as the -1 the screens pass, shows the card at once. During a
    // delay the music is already paused but game time still runs.
    if (delai > 0) {
        _pendingDelay = delai;  // the card shows once the delay has passed (real time)
        _showing = Showing::Interstitial;
        return;
    }
    Show(Showing::Interstitial);
}

void AdsManager::ShowRewarded(std::function<void(bool)> action) {
    Record("rewarded", "requested");
    QVManager* qv = QVManager::instance.get();
    bool enabled = !(qv && qv->qvConfig()) || qv->qvConfig()->Rewarded;
    if (!enabled || mode == AdsMode::None || IsShowing()) {
        Record("rewarded", "skipped");
        if (action) action(false);
        return;
    }
    _rewardedAction = std::move(action);
    if (SoundManager* s = Sounds()) s->PauseMusic();
    // Cleared for each advert, so an earlier reward cannot be reported for one that is closed
    // early.
    _rewardEarned = false;
    Show(Showing::Rewarded);
}

void AdsManager::Show(Showing kind) {
    const char* type = kind == Showing::Interstitial ? "interstitial" : "rewarded";
    _pendingDelay = -1;
    if (mode == AdsMode::Fail) {
        // The service could not display it. The player must not be left waiting on a callback that
        // never comes: carry on as if no advert had been available (an interstitial continues, a
        // rewarded advert earns nothing) and give the music back.
        _showing = Showing::None;
        Record(type, "failed");
        if (SoundManager* s = Sounds()) s->UnPauseMusic();
        // Both callbacks are moved out and the members cleared before either runs, so a callback
        // may request another advert without its new action being wiped. A failure does not
        // restart the interstitial countdown.
        auto interstitial = std::move(_interstitialAction);
        auto rewarded = std::move(_rewardedAction);
        _interstitialAction = nullptr;
        _rewardedAction = nullptr;
        if (kind == Showing::Interstitial && interstitial) interstitial();
        if (kind == Showing::Rewarded && rewarded) rewarded(false);
        return;
    }
    _showing = kind;
    // Taken when the card opens, not when the advert was requested, so Finish returns to the scale
    // in force just before the freeze.
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (kind == Showing::Interstitial)
        interstitialVisible = true;
    else
        rewardedVisible = true;
    _remaining = kind == Showing::Interstitial ? interstitialSeconds : rewardedSeconds;
    // Skip and Instant still open the card, then settle on the next Update that reaches the check,
    // so their callback comes from Update and not from inside the request.
    _settleNextFrame = mode == AdsMode::Skip || mode == AdsMode::Instant;
    if (card) card->Open(kind == Showing::Rewarded, _remaining);
    Record(type, "shown");
}

// Closing early counts as not completed: a rewarded callback gets false, while an interstitial
// continues as usual. An interstitial still waiting out its delay cannot be closed.
void AdsManager::CloseAdvert() {
    if (_showing == Showing::None || _pendingDelay > 0) return;
    Finish(false);
}

void AdsManager::Finish(bool completed) {
    Showing kind = _showing;
    const char* type = kind == Showing::Interstitial ? "interstitial" : "rewarded";
    if (kind == Showing::Rewarded && completed) {
        _rewardEarned = true;
        Record(type, "rewarded");
    }
    // State, time scale and music are restored before the callback, which may change the game
    // state or ask for another advert.
    _showing = Showing::None;
    interstitialVisible = false;
    rewardedVisible = false;
    engine::Time::SetTimeScale(_savedTimeScale);
    if (card) card->Close();
    if (SoundManager* s = Sounds()) s->UnPauseMusic();
    Record(type, "closed");
    if (kind == Showing::Interstitial) {
        auto action = std::move(_interstitialAction);
        _interstitialAction = nullptr;
        // Pacing restarts from the end of an interstitial, before its action runs, so a request
        // made inside that action already meets the new countdown. Rewarded adverts leave the
        // pacing alone.
        _countdown = Interval();
        _levelsAtLastInterstitial = LevelsStarted();
        if (action) action();
    } else {
        auto action = std::move(_rewardedAction);
        _rewardedAction = nullptr;
        if (action) action(_rewardEarned);
    }
}

void AdsManager::Update() {
    // Unscaled time is needed because the card holds the time scale at 0; with scaled time the
    // advert would never end.
    const float dt = engine::Time::unscaledDeltaTime();
    if (_countdown > 0) _countdown -= dt;
    _secondsSinceLaunch += dt;
    if (_showing == Showing::None) return;
    if (_pendingDelay > 0) {
        _pendingDelay -= dt;
        if (_pendingDelay <= 0) Show(Showing::Interstitial);
        return;
    }
    if (_settleNextFrame) {
        // Instant completes the advert and earns the reward; Skip closes it without one.
        Finish(mode == AdsMode::Instant);
        return;
    }
    _remaining -= dt;
    if (card) card->SetRemaining(std::max(0.0f, _remaining));
    if (_remaining <= 0) Finish(true);
}

ENGINE_REGISTER_CLASS(AdsManager);

}  // namespace Quovar::GameUtils
