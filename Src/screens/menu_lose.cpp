#include "screens/menu_lose.h"

#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/level_stars.h"
#include "screens/screen_actions.h"
#include "services/ads_manager.h"

namespace Quovar {

// The steps every screen shares: adverts before a change of state, the change, button wiring.
using namespace ScreenActions;

void MenuLose::Describe(engine::ClassBuilder<MenuLose>& c) {
    c.Field("bRetry", &MenuLose::bRetry);
    c.Field("bSkip", &MenuLose::bSkip);
    c.Field("tLevel", &MenuLose::tLevel);
}

void MenuLose::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel();
}

void MenuLose::Start() {
    OnClick(bRetry, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bSkip, this, [] { SkipWithRewardedAdvert(); });
}

ENGINE_REGISTER_CLASS(MenuLose);

}  // namespace Quovar
