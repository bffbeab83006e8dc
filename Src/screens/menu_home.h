// MenuHome: the home screen before a level: play (after an interstitial), settings, skins. While it
// shows, and no advert covers it, it keeps the no-connection overlay in step with the network.
#pragma once

#include "core/a_menu.h"

namespace engine {
class Button;
}

namespace Quovar {

class MenuHome : public AMenu {
    ENGINE_CLASS(MenuHome, AMenu)

    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;
    engine::Ref<engine::Button> bSkin;
    engine::Ref<engine::GameObject> menuSkin;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<MenuHome>& c);
};

}  // namespace Quovar
