// The number buttons Five (orbital strike) and Eight (portal).
#include "player/button_action.h"
#include "player/player.h"

namespace Quovar {

// Until their work lands a press reaches them and nothing happens (no effect, no completion).
void ButtonAction::FiveButton(Player&) {}
void ButtonAction::EightButton(Player&) {}

}  // namespace Quovar
