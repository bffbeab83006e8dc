// The frame loop of a game run: the world, the main scene, input scripts and the dump at exit.
#pragma once

#include "app/options.h"

namespace app {

// Returns the exit status.
int RunGame(const Options& options);

}  // namespace app
