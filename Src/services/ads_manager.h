// AdsManager: interstitial and rewarded adverts, served by a local advert service that shows one of
// the game's own house cards full screen. While a card is shown the game's time scale is 0 and the
// music paused. Every request ends in exactly one callback, a display failure included (it carries on as
// if no advert had been available). The mode (--ads) picks what the service does, for tests and scripts:
//   watch    cards shown and watched to the end (the default)
//   skip     shown and closed at once: a rewarded advert gives false
//   none     no advert available: callbacks at once (rewarded: false)
//   fail     the display fails: callbacks at once (rewarded: false), as with none
//   instant  shown and completed within one frame (rewarded: true)
#pragma once

#include <functional>
#include <string>

#include "services/base_manager.h"

namespace Quovar::GameUtils {

class AdvertCard;

enum class AdsMode { Watch, Skip, None, Fail, Instant };
const char* AdsModeName(AdsMode mode);
bool ParseAdsMode(const std::string& text, AdsMode& out);

class AdsManager : public BaseManager {
    ENGINE_CLASS(AdsManager, BaseManager)

    static inline AdsMode mode = AdsMode::Watch;

    bool rewardedVisible = false;
    bool interstitialVisible = false;

    float interstitialSeconds = 3;  // how long an interstitial card stays, real time
    float rewardedSeconds = 5;      // how long a rewarded card must be watched, real time
    engine::Ref<AdvertCard> card;   // the full-screen card (scene data); none headless is fine

    // `action` once: after the advert closes, or at once when none is shown or its display fails.
    void ShowInterstitial(std::function<void()> action, float delai = -1, bool force = false);
    // `action(true)` when the reward was earned, `action(false)` when closed early, none was ready or
    // its display failed.
    void ShowRewarded(std::function<void(bool)> action);
    // The card's close control.
    void CloseAdvert();

    bool IsShowing() const { return _showing != Showing::None; }
    float interstitialCountdown() const { return _countdown; }

    void Update() override;
    static void Describe(engine::ClassBuilder<AdsManager>& c);
    static void ResetMode() { mode = AdsMode::Watch; }

private:
    enum class Showing { None, Interstitial, Rewarded };
    void Show(Showing kind);
    void Finish(bool completed);
    void Record(const char* type, const char* event) const;
    float Interval() const;
    // The configuration's pacing: a new player's first levels and minutes, and levels between two.
    bool PacingAllows() const;
    static int LevelsStarted();

    Showing _showing = Showing::None;
    bool _interstitialAllowed = false;
    float _countdown = 0;
    float _secondsSinceLaunch = 0;       // real time
    int _levelsAtLastInterstitial = -1;  // the player's level count when the last one closed
    float _pendingDelay = -1;            // an interstitial waiting its `delai` before showing
    float _remaining = 0;                // real seconds left on the card
    bool _rewardEarned = false;
    bool _settleNextFrame = false;  // skip / instant modes close at the next frame
    float _savedTimeScale = 1;
    std::function<void()> _interstitialAction;
    std::function<void(bool)> _rewardedAction;
};

}  // namespace Quovar::GameUtils
