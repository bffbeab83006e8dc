/*
 * Defines the shared press event and registers a reset hook that clears its subscribers.
 */
#include "player/remove_event.h"

#include "engine/world/instantiate.h"

namespace Quovar {

engine::Event<TypeRemoteButton> RemoveEvent::onPressButton;

namespace {
[[maybe_unused]] const bool resetPress =
    engine::OnResetClassState(+[] { RemoveEvent::onPressButton.Clear(); });
}

}  // namespace Quovar
