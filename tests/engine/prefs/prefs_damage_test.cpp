// Stores as a crash, a bad disk or another program can leave them: each starts, says so once, keeps
// every byte of what was damaged, and loses none of the progress that was intact.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_store.h"
#include "prefs_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Every regular file under `dir`, read whole.
std::vector<std::string> Contents(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return out;
}

bool Mount(const std::string& dir, const char* options) {
    return geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
}

class PrefsDamageTest : public PrefsTest {
protected:
    void TearDown() override {
        Prefs::Close();
        for (const std::string& m : mounts_)
            umount2(m.c_str(), MNT_DETACH);
        for (const std::string& d : readOnly_)
            fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
        PrefsTest::TearDown();
    }

    // A store in `dir` holding LEVEL1 = `level`, as a killed run leaves it: the last commits only in
    // the journal (copied while the store is open, then put back after it closed).
    static void KilledStore(const std::string& dir, int level, int checkpointedLevel = 0) {
        if (checkpointedLevel) {
            ASSERT_TRUE(Prefs::Open(dir));
            Prefs::SetInt("LEVEL1", checkpointedLevel);
            Prefs::Close();
        }
        ASSERT_TRUE(Prefs::Open(dir));
        Prefs::SetInt("LEVEL1", level);
        Prefs::SetString("LASTSKIN1", "Gold");
        Prefs::Flush();
        const std::string file = dir + "/prefs.sqlite";
        std::string main = ReadFile(file), wal = ReadFile(file + "-wal");
        Prefs::Close();
        ASSERT_FALSE(fs::exists(file + "-wal"));
        WriteFile(file, main);
        WriteFile(file + "-wal", wal);
        ASSERT_GT(wal.size(), 0u);
    }

    static void CleanStore(const std::string& dir, int level) {
        ASSERT_TRUE(Prefs::Open(dir));
        Prefs::SetInt("LEVEL1", level);
        Prefs::Close();
    }

    // The journal another open store has at this moment.
    static std::string LiveJournalOfOurs(const std::string& dir, int level) {
        EXPECT_TRUE(Prefs::Open(dir));
        Prefs::SetInt("LEVEL1", level);
        Prefs::Flush();
        std::string wal = ReadFile(dir + "/prefs.sqlite-wal");
        Prefs::Close();
        return wal;
    }

public:
    std::vector<std::string> mounts_;    // unmounted after the test
    std::vector<std::string> readOnly_;  // made writable again after the test
};

struct DamageCase {
    const char* name;
    // Builds the damage under the test's folder; returns the data directory to open.
    std::function<std::string(PrefsDamageTest&, const std::string& base)> make;
    std::vector<std::string> damaged;  // files (suffixes of prefs.sqlite) whose bytes must survive
    int errors;                        // error lines at start-up
    bool persistent;                   // a file store afterwards (else in memory)
    int level;                         // LEVEL1 read after start-up
    // The file alone was moved aside, under a name its one error line gives with the file's, and an
    // empty store took its place.
    bool movedAside = false;
    // A folder that cannot keep the store: the cause its lines give in words, beside the folder and
    // what to do.
    const char* cause = nullptr;
};

TEST_F(PrefsDamageTest, EveryDamagedStoreStartsSaysSoOnceAndKeepsItsBytes) {
    Prefs::Close();
    const bool root = geteuid() == 0;
    std::vector<DamageCase> cases = {
        // What an interrupted first start leaves: nothing to keep, nothing to say.
        {"empty file",
         [](PrefsDamageTest&, const std::string& d) {
             WriteFile(d + "/prefs.sqlite", "");
             return d;
         },
         {},
         0,
         true,
         1},
        {"zero-filled",
         [](PrefsDamageTest&, const std::string& d) {
             WriteFile(d + "/prefs.sqlite", std::string(8192, '\0'));
             return d;
         },
         {""},
         1,
         true,
         1,
         true},
        {"random bytes",
         [](PrefsDamageTest&, const std::string& d) {
             std::string bytes;
             uint32_t x = 12345;
             for (int i = 0; i < 6000; ++i) {
                 x = x * 1103515245u + 12345u;
                 bytes += char(x >> 24);
             }
             WriteFile(d + "/prefs.sqlite", bytes);
             return d;
         },
         {""},
         1,
         true,
         1,
         true},
        // The journal holds every page the truncation took: the progress is rebuilt from it.
        {"truncated main with a journal",
         [](PrefsDamageTest&, const std::string& d) {
             KilledStore(d, 7);
             fs::resize_file(d + "/prefs.sqlite", 4096 + 100);
             return d;
         },
         {"", "-wal"},
         1,
         true,
         7},
        {"0-byte main with a journal",
         [](PrefsDamageTest&, const std::string& d) {
             KilledStore(d, 7);
             fs::resize_file(d + "/prefs.sqlite", 0);
             return d;
         },
         {"-wal"},
         1,
         true,
         1},
        // The last commit lost its tail: the commit before it is the progress.
        {"truncated journal",
         [](PrefsDamageTest&, const std::string& d) {
             EXPECT_TRUE(Prefs::Open(d));
             Prefs::SetInt("LEVEL1", 7);
             Prefs::Flush();
             Prefs::SetInt("LEVEL1", 8);
             Prefs::SetString("big", std::string(20000, 'b'));
             Prefs::Flush();
             std::string main = ReadFile(d + "/prefs.sqlite"), wal = ReadFile(d + "/prefs.sqlite-wal");
             Prefs::Close();
             WriteFile(d + "/prefs.sqlite", main);
             WriteFile(d + "/prefs.sqlite-wal", wal.substr(0, wal.size() - 100));
             return d;
         },
         {"-wal"},
         1,
         true,
         7},
        {"a journal of another database",
         [](PrefsDamageTest&, const std::string& d) {
             KilledStore(d, 8, 7);
             const std::string other = d + "/other.db";
             sqlite3* db = RawOpen(other);
             Exec(db,
                  "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                  "INSERT INTO scores VALUES('a', 1);");
             std::string wal = ReadFile(other + "-wal");
             sqlite3_close(db);
             fs::remove(other);
             WriteFile(d + "/prefs.sqlite-wal", wal);
             return d;
         },
         {"-wal"},
         1,
         true,
         7},
        {"a journal of another store",
         [](PrefsDamageTest&, const std::string& d) {
             KilledStore(d, 8, 7);
             std::string wal = LiveJournalOfOurs(d + "/other", 99);
             fs::remove_all(d + "/other");
             WriteFile(d + "/prefs.sqlite-wal", wal);
             return d;
         },
         {"-wal"},
         1,
         true,
         7},
        {"a foreign database",
         [](PrefsDamageTest&, const std::string& d) {
             MakeSqlite(d + "/prefs.sqlite",
                        "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
             return d;
         },
         {""},
         1,
         true,
         1,
         true},
        // Left in place for the build that wrote it; this run cannot read it and saves nothing.
        {"a newer format version",
         [](PrefsDamageTest&, const std::string& d) {
             CleanStore(d, 7);
             MakeSqlite(d + "/prefs.sqlite", "PRAGMA user_version = 2;");
             return d;
         },
         {""},
         1,
         false,
         1},
        // The saved progress is read; nothing can be written.
        {"a read-only directory",
         [root](PrefsDamageTest& t, const std::string& d) {
             const std::string ro = d + "/ro";
             fs::create_directories(ro);
             if (root) {
                 EXPECT_TRUE(Mount(ro, "size=1m")) << "tmpfs";
                 t.mounts_.push_back(ro);
             }
             CleanStore(ro, 7);
             if (root) {
                 EXPECT_EQ(mount("tmpfs", ro.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
             } else {
                 fs::permissions(ro,
                                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                 fs::perm_options::remove);
                 t.readOnly_.push_back(ro);
             }
             return ro;
         },
         {""},
         1,
         false,
         7,
         false,
         "read-only"},
        {"a data directory that is a file",
         [](PrefsDamageTest&, const std::string& d) {
             WriteFile(d + "/data", "not a folder");
             return d + "/data";
         },
         {},
         1,
         false,
         1,
         false,
         "it is not a folder"},
    };

    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir_ + "/" + std::to_string(&c - cases.data());
        fs::create_directories(base);
        const std::string data = c.make(*this, base);
        if (HasFatalFailure()) return;
        std::vector<std::string> damaged;
        for (const std::string& suffix : c.damaged)
            damaged.push_back(ReadFile(data + "/prefs.sqlite" + suffix));

        LogCapture log;
        EXPECT_EQ(Prefs::Open(data), c.persistent);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        for (const auto& line : log.lines())
            EXPECT_NE(line.text.find("[PREFS]"), std::string::npos) << line.text;
        EXPECT_EQ(Prefs::IsPersistent(), c.persistent);
        EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), c.level);
        if (c.errors == 0) {
            EXPECT_TRUE(AsideFiles(data).empty());
        }
        if (c.movedAside) {
            const std::vector<std::string> aside = AsideFiles(data);
            EXPECT_EQ(aside.size(), 1u);
            if (!aside.empty() && !log.lines().empty()) {
                EXPECT_EQ(ReadFile(aside[0]), damaged[0]);
                const std::string& text = log.lines()[0].text;
                EXPECT_NE(text.find(data + "/prefs.sqlite "), std::string::npos) << text;
                EXPECT_NE(text.find(aside[0]), std::string::npos) << text;
            }
            EXPECT_TRUE(Prefs::AllEntries().empty());
        }

        // The store takes new progress, and keeps it when it is a file.
        Prefs::SetInt("NextBoss1", 3);
        EXPECT_EQ(Prefs::Close(), c.persistent);
        if (c.persistent) {
            ASSERT_TRUE(Prefs::Open(data));
            EXPECT_EQ(Prefs::GetInt("NextBoss1"), 3);
            EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), c.level);
            Prefs::Close();
        }
        // A store kept in memory says again at exit that the run's changes are lost; nothing more is said,
        // not even a warning.
        const int atExit = c.persistent ? 0 : 1;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors + atExit);
        EXPECT_EQ(log.Count(LogLevel::Error, "could not be saved"), atExit);
        EXPECT_EQ(log.lines().size(), size_t(c.errors + atExit));
        if (c.cause)
            for (const auto& line : log.lines()) {
                EXPECT_NE(line.text.find("cannot save in " + data + ": "), std::string::npos) << line.text;
                EXPECT_NE(line.text.find(c.cause), std::string::npos) << line.text;
                EXPECT_NE(line.text.find("choose another data folder"), std::string::npos) << line.text;
            }

        const std::vector<std::string> after = Contents(base);
        for (size_t i = 0; i < damaged.size(); ++i)
            EXPECT_NE(std::find(after.begin(), after.end(), damaged[i]), after.end())
                << "prefs.sqlite" << c.damaged[i] << " (" << damaged[i].size() << " bytes) was not kept";
    }
}

// Another process holds the write lock: frames go on without waiting, the changes wait in order and
// land once the lock is gone.
TEST_F(PrefsDamageTest, ALockedStoreNeverStallsAFrameAndLosesNothing) {
    Prefs::SetInt("LEVEL1", 7);
    Prefs::Close();
    sqlite3* other = RawOpen(file_);
    Exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = value WHERE key = 'LEVEL1';");

    LogCapture log;
    engine::TraceCapture trace;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 7);
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        Prefs::SetInt("LEVEL1", 8 + frame);
        Prefs::SetInt("frame", frame);
        EXPECT_FALSE(Prefs::Flush());
    }
    // Each of those would have waited 2 s for the lock; a frame lasts 16 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Prefs::Commits(), 0);
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 37);
    EXPECT_EQ(Prefs::UnsavedChanges(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "locked"), 1);
    EXPECT_EQ(engine::Trace::Count("pref"), 0);  // nothing acknowledged yet, and nothing failed

    Exec(other, "ROLLBACK;");
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 1);
    EXPECT_EQ(engine::Trace::Values("pref", "key"), (std::vector<engine::Json>{"LEVEL1", "frame"}));
    EXPECT_EQ(engine::Trace::Values("pref", "value"), (std::vector<engine::Json>{37, 29}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(Prefs::Close());
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 37);
    EXPECT_EQ(Prefs::GetInt("frame"), 29);
}

// A full disk mid-game: the failed commit is traced as not saved, the game goes on with its values,
// and once space returns the next change takes every waiting one with it. A run that ends still full
// says so once and reports failure.
TEST_F(PrefsDamageTest, AFullDiskIsTracedAsNotSavedAndCaughtUpWhenSpaceReturns) {
    Prefs::Close();
    const std::string disk = dir_ + "/disk";
    fs::create_directories(disk);
    if (!Mount(disk, "size=512k")) GTEST_SKIP() << "a small tmpfs needs root (mount): full disk not tested";
    mounts_.push_back(disk);
    CleanStore(disk, 7);

    LogCapture log;
    engine::TraceCapture trace;
    ASSERT_TRUE(Prefs::Open(disk));
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()))
            ;
    }
    Prefs::SetInt("LEVEL1", 8);
    Prefs::SetString("big", std::string(100000, 'b'));
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 8);  // play goes on with the new level
    ASSERT_EQ(engine::Trace::Count("pref"), 2);
    for (const engine::TraceEvent& e : engine::Trace::Find("pref")) {
        EXPECT_EQ(e["saved"], false);
        EXPECT_FALSE(e["error"].get<std::string>().empty());
    }
    for (int frame = 0; frame < 100; ++frame)
        Prefs::Flush();  // retried now and then, traced once
    EXPECT_EQ(engine::Trace::Count("pref"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, disk), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot save in " + disk + ": no space is left on its disk"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "free some space there, or choose another data folder"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    fs::remove(disk + "/filler");
    Prefs::SetInt("NextBoss1", 1);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::UnsavedChanges(), 0);
    std::vector<engine::TraceEvent> saved;
    for (const engine::TraceEvent& e : engine::Trace::Find("pref"))
        if (e["saved"].is_null()) saved.push_back(e);
    ASSERT_EQ(saved.size(), 3u);  // big, LEVEL1 and NextBoss1 in one commit
    EXPECT_EQ(saved[0]["commit"], saved[2]["commit"]);
    EXPECT_TRUE(Prefs::Close());
    ASSERT_TRUE(Prefs::Open(disk));
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 8);
    EXPECT_EQ(Prefs::GetInt("NextBoss1"), 1);

    // Full again until the end of the run: one error line, and Close says it failed.
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()))
            ;
    }
    log.Clear();
    Prefs::SetString("big", std::string(150000, 'c'));
    Prefs::Flush();
    EXPECT_FALSE(Prefs::Close());
    EXPECT_EQ(Prefs::UnsavedChanges(), 1);
    EXPECT_NE(Prefs::SaveError().find(disk), std::string::npos) << Prefs::SaveError();
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be saved"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no space is left on its disk"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "free some space there"), 1);
}

// A stored value the game cannot read (an edited store: a level as text, or past 32 bits) is said once,
// read as the default, and kept in a copy of the store before the next save replaces it.
TEST_F(PrefsDamageTest, AStoredValueOfTheWrongTypeOrRangeIsSaidAndKeptAside) {
    struct Case {
        const char* what;
        const char* sql;
        const char* said;
        const char* kept;  // the value in the copy, as SQL quotes it
    } cases[] = {
        {"a level stored as text", "UPDATE prefs SET value = '7' WHERE key = 'LEVEL1'",
         "holds the text \"7\" but is read as int: the default 1 is used", "'7'"},
        {"a level past 32 bits", "UPDATE prefs SET value = 4294967296 WHERE key = 'LEVEL1'",
         "holds the integer 4294967296, past the 32 bits a preference holds: it reads as absent",
         "4294967296"},
        {"a level stored as a blob", "UPDATE prefs SET value = x'07' WHERE key = 'LEVEL1'",
         "holds a blob of 1 bytes", "X'07'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dir_ + "/" + std::to_string(&c - cases);
        CleanStore(data, 7);
        MakeSqlite(data + "/prefs.sqlite", c.sql);

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(data));
        EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), 1);
        EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), 1);  // said once
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.said), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
        const std::vector<std::string> aside = AsideFiles(data);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, aside[0]), 1);

        Prefs::SetInt("LEVEL1", 2);  // the game saves its own level over it
        EXPECT_TRUE(Prefs::Close());
        // The copy still holds the value as it was found.
        sqlite3* kept = RawOpen(aside[0]);
        sqlite3_stmt* stmt = nullptr;
        std::string found;
        sqlite3_prepare_v2(kept, "SELECT quote(value) FROM prefs WHERE key = 'LEVEL1'", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(kept);
        EXPECT_EQ(found, c.kept);
        ASSERT_TRUE(Prefs::Open(data));
        EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), 2);
        Prefs::Close();
    }

    // Written with another type by this run is the caller's own doing: nothing is said.
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetString("LEVEL1", "7");
    EXPECT_EQ(Prefs::GetInt("LEVEL1", 1), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A file that fails its check is closed without folding its journal into it or deleting the journal.
TEST_F(PrefsDamageTest, AFailedOpenLeavesTheFileAndItsJournalAsFound) {
    Prefs::Close();
    fs::remove(file_);
    sqlite3* db = RawOpen(file_);
    Exec(db,
         "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
         "INSERT INTO scores VALUES('a', 1);");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    const std::string main = ReadFile(file_), wal = ReadFile(file_ + "-wal");
    ASSERT_GT(wal.size(), 0u);

    engine::prefs::SqliteStore store;
    EXPECT_EQ(store.Open(file_).status, engine::prefs::SqliteStore::OpenStatus::Damaged);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(ReadFile(file_), main);
    EXPECT_EQ(ReadFile(file_ + "-wal"), wal);
}

}  // namespace
