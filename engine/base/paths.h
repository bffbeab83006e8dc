// Where the program reads content and writes saves.
#pragma once

#include <string>

namespace engine::Paths {

// The user's data directory: $XDG_DATA_HOME/zapper, else ~/.local/share/zapper, unless overridden.
// Created on first use.
std::string UserDataDir();
void SetUserDataDir(const std::string& dir);

// The content root (Src/Resources of the source tree by default).
std::string ResourcesDir();
void SetResourcesDir(const std::string& dir);

}  // namespace engine::Paths
