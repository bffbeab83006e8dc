// Damaged files, unwritable directories and crashes: the store always comes up and never loses what
// was committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

class PrefsRecoveryTest : public PrefsTest {
protected:
    // The store must be closed before its files go, and all three go together: a -wal left beside
    // a new database of the same name could be taken for that database's own log. fs::remove just
    // returns false for a file that isn't there.
    void StartOver() {
        Prefs::Close();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file_ + suffix);
    }
};

TEST_F(PrefsRecoveryTest, DamagedOrForeignFilesAreMovedAsideAndKept) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes;
             // The bytes begin 11, 48, 85, so the file fails at SQLite's header check.
             for (int i = 0; i < 5000; ++i)
                 bytes += char(i * 37 + 11);
             WriteFile(path, bytes);
         }},
        {"a key-value table of another layout",
         [](const std::string& path) {
             // This one is a valid SQLite database with a table called prefs, so only its columns
             // can tell the store that it isn't its own.
             MakeSqlite(
                 path,
                 "CREATE TABLE prefs(k TEXT PRIMARY KEY, v TEXT); INSERT INTO prefs VALUES('LEVEL1', '3');");
         }},
        {"truncated",
         [](const std::string& path) {
             ASSERT_TRUE(Prefs::Open(fs::path(path).parent_path().string()));
             for (int i = 0; i < 400; ++i)
                 Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             Prefs::Close();
             // 400 values of 100 bytes make at least 40,000 bytes; the size shows that closing
             // brought them into the main file, which is the one cut next.
             ASSERT_GT(fs::file_size(path), 20000u);
             // The extra 100 bytes put the cut inside a page instead of at a page boundary.
             fs::resize_file(path, fs::file_size(path) / 2 + 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        // Files set aside by the previous case would spoil the count of one below.
        for (const std::string& old : AsideFiles(dir_))
            fs::remove(old);
        c.make(file_);
        const std::string original = ReadFile(file_);

        // Capturing starts after make(), so only the recovery itself can add lines.
        LogCapture log;
        EXPECT_TRUE(Prefs::Open(dir_));
        std::vector<std::string> aside = AsideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), original);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find("[PREFS]"), std::string::npos);
        // The name of the file set aside starts with file_ too; the trailing space makes the
        // search match the original path on its own.
        EXPECT_NE(log.lines()[0].text.find(file_ + " "), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;

        // A fresh, persistent store took its place.
        EXPECT_TRUE(Prefs::AllEntries().empty());
        Prefs::SetInt("LEVEL1", 5);
        Prefs::Close();
        EXPECT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("LEVEL1"), 5);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(PrefsRecoveryTest, AnUnusableDirectoryKeepsPreferencesInMemory) {
    Prefs::Close();
    // No directory can be made beneath a regular file, whatever the user's permissions, so this
    // fails for root as well.
    WriteFile(dir_ + "/plain-file", "x");
    const std::string bad = dir_ + "/plain-file/sub";

    LogCapture log;
    EXPECT_FALSE(Prefs::Open(bad));
    EXPECT_EQ(log.Count(LogLevel::Error, bad), 1);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_EQ(Prefs::FilePath(), "");

    Prefs::SetInt("LEVEL1", 3);
    Prefs::SetString("PSEUDO1", "Ann");
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 3);
    EXPECT_EQ(Prefs::GetString("PSEUDO1"), "Ann");
    // Saving with no file behind the store must not log a second error.
    Prefs::Save();
    EXPECT_EQ(log.lines().size(), 1u);
}

// The child commits, says so, and blocks with the database open; SIGKILL gives it no chance to close
// or checkpoint, so the value lives only in the -wal file when the parent reopens.
TEST_F(PrefsRecoveryTest, ACommittedWriteSurvivesTheProcessBeingKilled) {
    Prefs::SetInt("LEVEL1", 1);
    // An SQLite connection must not be carried across fork(), so the child opens its own.
    Prefs::Close();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Prefs::Open(dir_);
        Prefs::SetInt("LEVEL1", 42);
        Prefs::SetString("LASTSKIN1", "Gold");
        Prefs::Flush();
        char done = 1;
        if (write(pipeFds[1], &done, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    // With the parent's write end closed, read() returns 0 if the child dies early, instead of
    // blocking for good.
    close(pipeFds[1]);
    char done = 0;
    ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also ensures that its file locks are released before the
    // reopen.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(fs::file_size(file_ + "-wal"), 0u);

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 42);
    EXPECT_EQ(Prefs::GetString("LASTSKIN1"), "Gold");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
