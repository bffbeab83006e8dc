// MenuGame: the in-game screen (remote buttons live with the character; the boss bar and forecast,
// back and skip controls arrive with the in-game screen's own work).
#pragma once

#include "core/a_menu.h"

namespace engine {
class Image;
}

namespace Quovar {

class MenuGame : public AMenu {
    ENGINE_CLASS(MenuGame, AMenu)

    engine::Ref<engine::Image> bossFillBar;

    static void Describe(engine::ClassBuilder<MenuGame>& c);
};

}  // namespace Quovar
