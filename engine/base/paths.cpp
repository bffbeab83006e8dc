#include "engine/base/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

#ifndef ZAPPER_DEFAULT_RESOURCES
#define ZAPPER_DEFAULT_RESOURCES "Src/Resources"
#endif

namespace engine::Paths {
namespace {
std::string& DataOverride() {
    static std::string dir;
    return dir;
}
std::string& ResourcesOverride() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string UserDataDir() {
    std::string dir = DataOverride();
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = std::string(xdg) + "/zapper";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/zapper";
        else
            dir = ".zapper";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("[PATHS] cannot create data directory " + dir + ": " + ec.message());
    return dir;
}

void SetUserDataDir(const std::string& dir) {
    DataOverride() = dir;
}

std::string ResourcesDir() {
    if (!ResourcesOverride().empty()) return ResourcesOverride();
    // Run from the source tree, the relative folder wins; elsewhere the tree the program was built from.
    std::error_code ec;
    if (std::filesystem::is_directory("Src/Resources", ec)) return "Src/Resources";
    return ZAPPER_DEFAULT_RESOURCES;
}

void SetResourcesDir(const std::string& dir) {
    ResourcesOverride() = dir;
}

}  // namespace engine::Paths
