// The remote's fourteen buttons in one table: the flag, the name (the press animation's trigger, the
// name scripts and saves use), the sound a press makes before its action runs, and the action. Every
// use of the buttons (the flag names, the list, the press dispatch) reads this table.
#pragma once

#include <optional>
#include <vector>

#include "core/game_clips.h"
#include "player/type_remote_button.h"

namespace Quovar {

class Player;

struct RemoteButtonDef {
    TypeRemoteButton button = TypeRemoteButton::None;
    const char* name = "";
    std::optional<GameClip> pressSound;  // played at every press of an owned button
    void (*action)(Player& player) = nullptr;
};

// In value order.
const std::vector<RemoteButtonDef>& RemoteButtonTable();
// The row of one button, or null for None and for combinations.
const RemoteButtonDef* FindRemoteButton(TypeRemoteButton button);

}  // namespace Quovar
