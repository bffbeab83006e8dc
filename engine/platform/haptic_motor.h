// HapticMotor: what the device feels for one impact. On the desktop a connected game controller
// rumbles (none: nothing); in a browser the phone vibrates where the browser offers it.
#pragma once

#include "engine/platform/haptics.h"

namespace engine::HapticMotor {
void Run(HapticStrength strength);
}  // namespace engine::HapticMotor
