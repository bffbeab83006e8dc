// What a player's finger does, for scripts and the bot: tap a control, press a remote button, find a
// robot and aim the remote at it. Taps and presses go through the real input path (a finger down and
// up at the control's centre); the click lands in the next frame. A control hidden or covered by another
// screen is not tapped: a player could not press it either.
#pragma once

#include <string>

#include "engine/math/vector.h"
#include "player/type_remote_button.h"

namespace engine {
class GameObject;
}
namespace Quovar {
class Enemy;
}

namespace app {

// Taps `control` at its centre, only when a player's finger there would reach it; false otherwise.
bool TapObject(engine::GameObject* control);
// Why a finger at the control's centre would not reach it ("hidden", "covered by 'NAME'"), or "" when
// it would: the topmost target there must be the control, something inside it, or the button it is in.
std::string WhyUnreachable(engine::GameObject* control);
// The first active on-screen remote button standing for `button`, or null.
engine::GameObject* FindRemoteButton(Quovar::TypeRemoteButton button);
// "hostile": the first hostile robot of the current step; "any": the nearest active robot; otherwise
// the robot of that name. Null when there is none.
Quovar::Enemy* FindRobot(const std::string& which);
engine::Vector3 RobotCentre(Quovar::Enemy* robot);
// Turns the character so that the aim ray passes through `target`.
bool AimAt(engine::Vector3 target);

}  // namespace app
