/*
 * Connects the home screen's buttons to an interstitial followed by play, the settings panel and
 * the skin screen, and runs a connection check late in the frame.
 */
#include "screens/menu_home.h"

#include "core/game.h"
#include "engine/ui/button.h"
#include "screens/screen_actions.h"
#include "services/ads_manager.h"
#include "services/no_internet_manager.h"
#include "services/qv_manager.h"
#include "services/setting_manager.h"

namespace Quovar {

// The steps every screen shares: adverts before a change of state, the change, button wiring.
using namespace ScreenActions;

void MenuHome::Describe(engine::ClassBuilder<MenuHome>& c) {
    c.Field("bPlay", &MenuHome::bPlay);
    c.Field("bSetting", &MenuHome::bSetting);
    c.Field("bSkin", &MenuHome::bSkin);
    c.Field("menuSkin", &MenuHome::menuSkin);
}

void MenuHome::Start() {
    OnClick(bPlay, this, [] { AfterInterstitial([] { SetState(Game::States::Playing); }); });
    OnClick(bSetting, this, [] {
        // The service object and its setting manager can each be null; the click then does
        // nothing.
        if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->settingManager())
            qv->settingManager()->Show();
    });
    OnClick(bSkin, this, [this] {
        if (menuSkin) menuSkin->SetActive(true);
    });
}

void MenuHome::LateUpdate() {
    GameUtils::AdsManager* ads = Ads();
    // Either kind of advert on screen ends the update here, before the connection check. A missing
    // advert service does not: the check still runs.
    if (ads && (ads->rewardedVisible || ads->interstitialVisible)) return;
    if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->noInternetManager())
        qv->noInternetManager()->CheckInternet();
}

ENGINE_REGISTER_CLASS(MenuHome);

}  // namespace Quovar
