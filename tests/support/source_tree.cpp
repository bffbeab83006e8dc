#include "support/source_tree.h"

#include <cstdlib>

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
    for (const char* folder : folders)
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(SourceResources() + "/" + folder, ec), contentRoot / folder, ec);
}

}  // namespace testing_support
