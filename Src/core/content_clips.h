// The game's clip table (core/game_clips.h) checked against the Sounds folder, for --check-content:
// every clip the code can request needs a file, and every file should be something the code plays.
#pragma once

#include <string>
#include <vector>

namespace Quovar {

// One line per clip the game can play that has no file under Sounds/Effects, per effect file no row
// of the table produces, and per music file beyond the one the service layer loops (the first).
std::vector<std::string> CheckClipFiles(const std::string& contentRoot);

}  // namespace Quovar
