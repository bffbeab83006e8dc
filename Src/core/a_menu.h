// AMenu: the base of every screen. Display activates the menu's own object, Hide deactivates it; the
// game state machine drives screens only through these two.
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar {

class AMenu : public QVBehaviour {
    ENGINE_CLASS(AMenu, QVBehaviour)

    virtual void Display() { gameObject()->SetActive(true); }
    virtual void Hide() { gameObject()->SetActive(false); }
};

}  // namespace Quovar
