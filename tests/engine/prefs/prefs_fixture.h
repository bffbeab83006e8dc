// A fresh preference directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/prefs.h"
#include "support/temp_dir.h"

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = dir_ + "/prefs.sqlite";
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    void TearDown() override { engine::Prefs::Close(); }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::TempDir temp_;
    const std::string dir_ = temp_.path();
    std::string file_;
};
