#include "engine/base/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

#ifndef ZAPPER_DEFAULT_RESOURCES
#define ZAPPER_DEFAULT_RESOURCES "Src/Resources"
#endif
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
    namespace fs = std::filesystem;
    std::error_code ec;
    // Run from the source tree, the relative folder wins.
    if (fs::is_directory("Src/Resources", ec)) return "Src/Resources";
    // Then the program's own place: a build tree links its content beside the binary; an install keeps
    // it under the prefix (<prefix>/bin/zapper and <prefix>/share/zapper), wherever the prefix was moved.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "resources", dir.parent_path() / ZAPPER_INSTALL_RESOURCES})
            if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    // Last, the tree the program was built from.
    return ZAPPER_DEFAULT_RESOURCES;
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
