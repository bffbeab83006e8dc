// A content root in a fresh temporary folder, with a fresh World; the previous root comes back after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/world/world.h"
#include "support/content_root.h"

namespace content_test {

class ContentTest : public ::testing::Test {
protected:
    // Writes `text` to <root>/<path>, creating folders.
    void Write(const std::string& path, const std::string& text) { content_.Write(path, text); }

    testing_support::ContentRoot content_;
    engine::World world;
    std::string root_ = content_.path();
};

}  // namespace content_test
