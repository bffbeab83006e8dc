/*
 * Makes a uniquely named folder under the system's temporary directory.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zapper-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Takes an error code, so a failed removal does not throw from the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
