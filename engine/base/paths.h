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

// Whether `path`, its links followed, lies inside the folder `root` (its links followed too). False for a
// path that does not exist. Listing content uses it so a link never takes a check outside its root.
bool LeadsInside(const std::string& path, const std::string& root);

}  // namespace engine::Paths
