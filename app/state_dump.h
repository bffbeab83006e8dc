// The state dump (--dump FILE): one JSON object describing the game at exit: its state, saved
// progress, the map and its current step, the character's angles, target and charges, the unlocked
// buttons, every stored preference, every robot, the power objects and effects alive (with their
// age) and the sounds playing (clip, loop, owner).
#pragma once

#include <string>

#include "engine/base/json.h"

namespace app {

engine::Json DumpState();
// False, with a message on stderr naming the file and the reason, when it could not be written whole.
bool WriteDump(const std::string& path);

}  // namespace app
