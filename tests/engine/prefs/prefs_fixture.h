// A fresh preference directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

    // The files a damaged store was moved aside to in `dir`.
    static std::vector<std::string> AsideFiles(const std::string& dir) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }

    // A connection of the test's own to a database file, as another program would hold it.
    static sqlite3* RawOpen(const std::string& path) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
        return db;
    }
    static void Exec(sqlite3* db, const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    }
    // A database file written by hand: `sql` run on it, then closed.
    static void MakeSqlite(const std::string& path, const char* sql) {
        sqlite3* db = RawOpen(path);
        Exec(db, sql);
        sqlite3_close(db);
    }

    testing_support::TempDir temp_;
    const std::string dir_ = temp_.path();
    std::string file_;
};
