// RemoveEvent: the class-wide event raised once per press of an on-screen remote button. The Player
// subscribes its UseButton when it is created.
#pragma once

#include "engine/object/event.h"
#include "player/type_remote_button.h"

namespace Quovar {

class RemoveEvent {
public:
    static engine::Event<TypeRemoteButton> onPressButton;
};

}  // namespace Quovar
