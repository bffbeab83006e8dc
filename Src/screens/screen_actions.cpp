#include "screens/screen_actions.h"

#include "services/ads_manager.h"
#include "services/qv_manager.h"

namespace Quovar::ScreenActions {

GameUtils::AdsManager* Ads() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->adsManager() : nullptr;
}

void AfterInterstitial(std::function<void()> then) {
    if (GameUtils::AdsManager* ads = Ads())
        ads->ShowInterstitial(std::move(then), -1, false);
    else
        then();
}

void AfterRewarded(std::function<void(bool)> onResult) {
    if (GameUtils::AdsManager* ads = Ads())
        ads->ShowRewarded(std::move(onResult));
    else
        onResult(false);
}

void SetState(Game::States s) {
    if (Game* g = QVBehaviour::GAME.get()) g->SetState(s);
}

}  // namespace Quovar::ScreenActions
