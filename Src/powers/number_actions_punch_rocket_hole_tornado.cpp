// The number buttons One (punch), Two (rocket), Three (explosion into a black hole) and Six (tornado).
#include "player/button_action.h"
#include "player/player.h"

namespace Quovar {

// Until their work lands a press reaches them and nothing happens (no effect, no completion).
void ButtonAction::OneButton(Player&) {}
void ButtonAction::TwoButton(Player&) {}
void ButtonAction::ThreeButton(Player&) {}
void ButtonAction::SixButton(Player&) {}

}  // namespace Quovar
