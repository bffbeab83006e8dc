// The repository's own files, for tests that read what ships: ZAPPER_SOURCE_DIR when it is set (every
// test program sets it), else the working folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace testing_support {

std::string SourceDir();
std::string SourceResources();  // SourceDir() + "/Src/Resources"

// Links the shipped content folders named in `folders` (e.g. "Prefabs") into `contentRoot`, so a small test
// map can use the real prefabs, sounds or sprites.
void LinkShippedContent(const std::filesystem::path& contentRoot, std::initializer_list<const char*> folders);
// Links every entry of the shipped content but those named in `except` into `contentRoot`, for a test
// that writes its own version of those.
void LinkShippedContentExcept(const std::filesystem::path& contentRoot,
                              std::initializer_list<const char*> except);

}  // namespace testing_support
