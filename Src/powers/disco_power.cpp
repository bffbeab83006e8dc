#include "player/button_action.h"
#include "player/player.h"

namespace Quovar {

void ButtonAction::NineButton(Player&) {}

}  // namespace Quovar
