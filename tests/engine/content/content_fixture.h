// A content root in a fresh temporary folder, with a fresh World; the previous root comes back after.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/paths.h"
#include "engine/world/world.h"

namespace content_test {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Paths::ResourcesDir();
        std::string pattern = (std::filesystem::temp_directory_path() / "zapper-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::Paths::SetResourcesDir(root_);
    }
    void TearDown() override {
        engine::Paths::SetResourcesDir(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes `text` to <root>/<path>, creating folders.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path full = std::filesystem::path(root_) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    engine::World world;
    std::string root_;

private:
    std::string previous_;
};

}  // namespace content_test
