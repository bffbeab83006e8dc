#include "screens/menu_lose.h"

#include "core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/screen_actions.h"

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
