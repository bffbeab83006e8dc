// Where the program reads content and writes saves.
#pragma once

#include <string>

namespace engine::Paths {

// The user's data directory (saves and settings): $XDG_DATA_HOME/zapper, else ~/.local/share/zapper,
// unless overridden. Created on first use. A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string UserDataDir();
void SetUserDataDir(const std::string& dir);
// Where the program's own records go (level reports): $XDG_STATE_HOME/zapper, else
// ~/.local/state/zapper; with the data directory overridden, that same folder (everything in one place).
std::string UserStateDir();

// The content root: the one set (--resources); else, installed as <prefix>/bin/zapper (or
// <prefix>/games/zapper), <prefix>/share/zapper and nothing else; else, in a development tree, the
// `resources` link beside the binary (a build tree), then Src/Resources under the working directory.
std::string ResourcesDir();
void SetResourcesDir(const std::string& dir);

// Whether `path`, its links followed, lies inside the folder `root` (its links followed too). False for a
// path that does not exist. Listing content uses it so a link never takes a check outside its root.
bool LeadsInside(const std::string& path, const std::string& root);

}  // namespace engine::Paths
