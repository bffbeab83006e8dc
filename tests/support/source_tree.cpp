/*
 * Finds the shipped resources through an environment variable and links them into a test's content
 * root. Errors from making a link are dropped, so a folder that could not be linked shows up only
 * as content the test does not find.
 */
#include "support/source_tree.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace testing_support {

std::string SourceDir() {
    const char* src = std::getenv("ZAPPER_SOURCE_DIR");
    return src ? std::string(src) : std::string(".");
}

std::string SourceResources() {
    return SourceDir() + "/Src/Resources";
}

void LinkShippedContent(const std::filesystem::path& contentRoot,
                        std::initializer_list<const char*> folders) {
    std::error_code ec;
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder, not from the working folder.
    for (const char* folder : folders)
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(SourceResources() + "/" + folder, ec), contentRoot / folder, ec);
}

void LinkShippedContentExcept(const std::filesystem::path& contentRoot,
                              std::initializer_list<const char*> except) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(SourceResources(), ec)) {
        const std::string name = e.path().filename().string();
        // Whole names are compared: "Maps" leaves out Maps but still links MapsBoss.
        if (std::any_of(except.begin(), except.end(),
                        [&](const char* x) { return name == std::string_view(x); }))
            continue;
        std::error_code linkError;
        std::filesystem::create_directory_symlink(std::filesystem::absolute(e.path(), linkError),
                                                  contentRoot / name, linkError);
    }
}

}  // namespace testing_support
