// The frames of a game run: the world, the main scene, input scripts and the dump at exit, handed to
// the engine's main loop one frame at a time.
#pragma once

#include <functional>

#include "app/options.h"

namespace app {

// Runs the game; `close` gets the run's status once its last frame has run (the world quit, the dump
// written) and returns the program's exit status, which RunGame returns where the loop blocks.
int RunGame(const Options& options, std::function<int(int status)> close);

}  // namespace app
