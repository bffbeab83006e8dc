/*
 * Points the engine's resources folder at a temporary one and puts the old one back on
 * destruction.
 */
#include "support/content_root.h"

#include <filesystem>
#include <fstream>

#include "engine/base/paths.h"

namespace testing_support {

ContentRoot::ContentRoot() : previous_(engine::Paths::ResourcesDir()) {
    engine::Paths::SetResourcesDir(dir_.path());
}

ContentRoot::~ContentRoot() {
    // Runs before dir_ is destroyed, so the engine has left the folder when it is removed.
    engine::Paths::SetResourcesDir(previous_);
}

void ContentRoot::Write(const std::string& path, const std::string& text) const {
    std::filesystem::path full = std::filesystem::path(dir_.path()) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
}

}  // namespace testing_support
