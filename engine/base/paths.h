// Where the program reads content and writes saves.
#pragma once

#include <string>

namespace engine::Paths {

// The user's data directory: $XDG_DATA_HOME/zapper, else ~/.local/share/zapper, unless overridden.
// Created on first use.
std::string UserDataDir();
void SetUserDataDir(const std::string& dir);

// The content root: the one set (--resources), else Src/Resources under the working directory, else
// `resources` beside the binary (a build tree), else <prefix>/share/zapper for <prefix>/bin/zapper (an
// install), else the source tree the program was built from.
std::string ResourcesDir();
void SetResourcesDir(const std::string& dir);

}  // namespace engine::Paths
