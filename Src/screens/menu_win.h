// MenuWin: the win screen: counts normal wins towards the next boss level each time it shows, and goes
// back home (after an interstitial) with bNext, or with bLoseIt when a new power was declined.
#pragma once

#include "core/a_menu.h"

namespace engine {
class Button;
}

namespace Quovar {

class MenuWin : public AMenu {
    ENGINE_CLASS(MenuWin, AMenu)

    engine::Ref<engine::Button> bNext;
    engine::Ref<engine::Button> bLoseIt;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Display() override;
    void Hide() override;
    void SetClassicNext();
    void SetLoseItNext();
    void DisplayLoseIt();

    static void Describe(engine::ClassBuilder<MenuWin>& c);
};

}  // namespace Quovar
