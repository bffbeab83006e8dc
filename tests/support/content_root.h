// A content root in a fresh temporary folder: the engine reads content from it while this lives, and
// from the root it had before once it is gone (the folder is removed with it).
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class ContentRoot {
public:
    ContentRoot();
    ~ContentRoot();
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;

    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    // Writes `text` to <root>/<path> (path with its extension), creating folders.
    void Write(const std::string& path, const std::string& text) const;

private:
    TempDir dir_;
    std::string previous_;
};

}  // namespace testing_support
