#include "engine/base/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

#ifndef ZAPPER_INSTALL_RESOURCES
#define ZAPPER_INSTALL_RESOURCES "share/zapper"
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

// $<variable>/zapper when the variable holds an absolute path, else ~/<fallback>/zapper.
std::string XdgDir(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zapper";
    if (home && *home) return std::string(home) + "/" + fallback + "/zapper";
    return ".zapper";
}

std::string Created(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("[PATHS] cannot create the folder " + dir + ": " + ec.message());
    return dir;
}
}  // namespace

std::string UserDataDir() {
    const std::string& dir = DataOverride();
    return Created(dir.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : dir);
}

std::string UserStateDir() {
    const std::string& dir = DataOverride();
    return Created(dir.empty() ? XdgDir("XDG_STATE_HOME", ".local/state") : dir);
}

void SetUserDataDir(const std::string& dir) {
    DataOverride() = dir;
}

namespace {
std::string FindResourcesDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path dir = ec ? fs::path() : exe.parent_path();
    // Installed (<prefix>/bin or <prefix>/games, wherever the prefix was moved): its own content only.
    if (!dir.empty()) {
        const fs::path installed = dir.parent_path() / ZAPPER_INSTALL_RESOURCES;
        if (!fs::exists(dir / "resources", ec) && fs::is_directory(installed, ec)) return installed.string();
    }
    // A development tree: the build tree links its content beside the binary; run from the source tree,
    // the relative folder.
    if (!dir.empty() && fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
    return "Src/Resources";
}
}  // namespace

std::string ResourcesDir() {
    if (!ResourcesOverride().empty()) return ResourcesOverride();
    // Where the program lies does not change while it runs; every content look-up asks.
    static const std::string found = FindResourcesDir();
    return found;
}

void SetResourcesDir(const std::string& dir) {
    ResourcesOverride() = dir;
}

bool LeadsInside(const std::string& path, const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return false;
    const fs::path folder = fs::canonical(root, ec);
    if (ec) return false;
    // Part by part: "/res-other" is not inside "/res".
    auto t = target.begin();
    for (auto r = folder.begin(); r != folder.end(); ++r, ++t)
        if (t == target.end() || *t != *r) return false;
    return true;
}

}  // namespace engine::Paths
