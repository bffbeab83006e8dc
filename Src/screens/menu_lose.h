// MenuLose: the lose screen: retry (after an interstitial) or skip the level with a rewarded advert.
#pragma once

#include "core/a_menu.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Quovar {

class MenuLose : public AMenu {
    ENGINE_CLASS(MenuLose, AMenu)

    engine::Ref<engine::Button> bRetry;
    engine::Ref<engine::Button> bSkip;
    engine::Ref<engine::Text> tLevel;  // the level lost

    void OnEnable() override;

    void Start() override;
    static void Describe(engine::ClassBuilder<MenuLose>& c);
};

}  // namespace Quovar
