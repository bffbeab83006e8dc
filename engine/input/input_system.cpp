/*
 * Drains the input queue in the Input phase, ignoring other phases.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace engine {

void InputSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Input::ProcessQueuedEvents();
}

}  // namespace engine
