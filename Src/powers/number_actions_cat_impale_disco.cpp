// The number buttons Four (cat fight), Seven (ice pikes) and Nine (disco party).
#include "player/button_action.h"
#include "player/player.h"

namespace Quovar {

// Until their work lands a press reaches them and nothing happens (no effect, no completion).
void ButtonAction::FourButton(Player&) {}
void ButtonAction::SevenButton(Player&) {}
void ButtonAction::NineButton(Player&) {}

}  // namespace Quovar
