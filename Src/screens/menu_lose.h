// MenuLose: the lose screen: retry (after an interstitial) or skip the level with a rewarded advert.
#pragma once

#include "core/a_menu.h"

namespace engine {
class Button;
}

namespace Quovar {

class MenuLose : public AMenu {
    ENGINE_CLASS(MenuLose, AMenu)

    engine::Ref<engine::Button> bRetry;
    engine::Ref<engine::Button> bSkip;

    void Start() override;
    static void Describe(engine::ClassBuilder<MenuLose>& c);
};

}  // namespace Quovar
