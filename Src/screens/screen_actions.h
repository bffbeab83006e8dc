// The few steps every screen's controls share: adverts before a change of state, and the change.
#pragma once

#include <functional>
#include <string>

#include "core/game.h"
#include "engine/object/object.h"

namespace engine {
class Button;
}

namespace Quovar::GameUtils {
class AdsManager;
}

namespace Quovar::ScreenActions {

// The service layer's advert manager, or null when the scene has no service layer.
GameUtils::AdsManager* Ads();
// Asks for an interstitial (delai -1, not forced) and runs `then` once it is over, or at once when no
// advert is due or there is no advert service.
void AfterInterstitial(std::function<void()> then);
// Shows a rewarded advert; `onResult(true)` when the reward was earned, `onResult(false)` when closed
// early, unavailable, or there is no advert service.
void AfterRewarded(std::function<void(bool)> onResult);
// Skipping a level: a rewarded advert, and a win only when the reward was earned (one star).
void SkipWithRewardedAdvert();
// Adds `action` to the button's click listeners, owned by `owner` (nothing for a missing button).
void OnClick(engine::Ref<engine::Button>& b, const engine::Object* owner, std::function<void()> action);
// Sets the registered Game's state (nothing without a Game).
void SetState(Game::States s);
// "LEVEL n" for the level of the current map, or the boss line on a boss level. A won normal level has
// already moved the saved level on, so the win screen passes wonLevel to name the level it was.
std::string LevelLabel(bool wonLevel = false);

}  // namespace Quovar::ScreenActions
