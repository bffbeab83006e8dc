/*
 * Drives a static typed key-value store through its public calls and checks defaults, type
 * replacement, deletion, commit grouping and trace output. A change can be read back at once, but
 * it counts as a commit when Flush runs, so tests on commits and trace lines flush before they
 * count. Tests on durability call Close, then Open on the same directory, and read again, so that
 * the values must come from the file. The store is shared static state: a test that closes it has
 * to reopen it, or let a later call do so, before it reads on.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/platform/trace.h"
#include "prefs_fixture.h"

namespace {

using engine::Json;
using engine::Prefs;
using engine::PrefType;

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(Prefs::GetInt("none"), 0);
    EXPECT_EQ(Prefs::GetInt("none", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("none"), "");
    EXPECT_EQ(Prefs::GetString("none", "Player"), "Player");
    EXPECT_FALSE(Prefs::HasKey("none"));
}

TEST_F(PrefsTest, EachTypeKeepsItsValueExactly) {
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    // Each pass overwrites the same key. The default passed to the getter, 7, is in none of the
    // lists, so a value that was lost cannot pass for one that was kept.
    for (int32_t v : ints) {
        Prefs::SetInt("i", v);
        EXPECT_EQ(Prefs::GetInt("i", 7), v);
    }
    // 1e-38f is below the smallest normal float (about 1.18e-38) and 3.4e38f is just under the
    // largest, so both ends of the range are covered. The two zeros compare equal with ==, so the
    // sign of -0.0f is checked with signbit in OneCommitPerFrameAndNoneForAnUnchangedValue.
    const float floats[] = {0.3f, -0.0f, 1e-38f, 3.4e38f, std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        Prefs::SetFloat("f", v);
        EXPECT_EQ(Prefs::GetFloat("f", 7), v);
    }
    // The explicit length 10 (3 + 1 + 6 characters) keeps the embedded NUL and what follows it;
    // without it the string would end after "nul". The empty string must come back as a stored
    // value and not as the default.
    const std::string strings[] = {"", "Player", "caf\xc3\xa9 \xe2\x9c\x93", std::string("nul\0inside", 10),
                                   std::string(10000, 'x')};
    for (const std::string& v : strings) {
        Prefs::SetString("s", v);
        EXPECT_EQ(Prefs::GetString("s", "default"), v);
    }
}

TEST_F(PrefsTest, NaNIsRefusedAndTheKeyKeepsItsValue) {
    // The capture has to exist before the refused write, or its error would not be counted. The
    // pattern includes the quotes, so the message must name the key itself.
    engine::LogCapture log;
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetFloat("f", std::nanf(""));
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"f\""), 1);
}

// A key read with another type than it holds yields the caller's default, never a conversion.
TEST_F(PrefsTest, ReadingAnotherTypeGivesTheDefault) {
    struct Case {
        const char* stored;  // what the key holds
        PrefType type;
    } cases[] = {{"int", PrefType::Int}, {"float", PrefType::Float}, {"string", PrefType::String}};
    // Each stored type is read through all three getters. The stored number is 5 in each form and
    // the defaults are forms of -9, so a conversion would show up as 5: with the int stored, the
    // results must be 5, -9.0f and "-9".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this the second and third pass would replace a value of another type, which is
        // the subject of the next test, instead of creating the key.
        Prefs::DeleteAll();
        switch (c.type) {
            case PrefType::Int:
                Prefs::SetInt("k", 5);
                break;
            case PrefType::Float:
                Prefs::SetFloat("k", 5.0f);
                break;
            case PrefType::String:
                Prefs::SetString("k", "5");
                break;
        }
        EXPECT_EQ(Prefs::GetInt("k", -9), c.type == PrefType::Int ? 5 : -9);
        EXPECT_EQ(Prefs::GetFloat("k", -9.0f), c.type == PrefType::Float ? 5.0f : -9.0f);
        EXPECT_EQ(Prefs::GetString("k", "-9"), c.type == PrefType::String ? "5" : "-9");
        // HasKey does not look at the type, and the two mismatched reads above must not have
        // removed the key.
        EXPECT_TRUE(Prefs::HasKey("k"));
    }
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    Prefs::SetInt("k", 3);
    Prefs::SetString("k", "three");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "three");
    Prefs::SetFloat("k", 3.0f);
    EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(Prefs::GetFloat("k"), 3.0f);
    // A key holds one value whatever its type: after int, string and float there must be one
    // entry, not one for each type.
    ASSERT_EQ(Prefs::AllEntries().size(), 1u);
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopenInAWalFile) {
    Prefs::SetInt("LEVEL1", 9);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::SetString("LASTSKIN1", "Skin Gold");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_EQ(Prefs::FilePath(), file_);
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 9);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Prefs::GetString("LASTSKIN1"), "Skin Gold");

    // Entries come sorted by key and not in the order of the writes, which was LEVEL1, volume,
    // LASTSKIN1. The indexes below depend on that.
    std::vector<engine::PrefEntry> all = Prefs::AllEntries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "LASTSKIN1");
    EXPECT_EQ(all[0].type, PrefType::String);
    EXPECT_EQ(all[0].value, "Skin Gold");
    EXPECT_EQ(all[1].key, "LEVEL1");
    EXPECT_EQ(all[1].type, PrefType::Int);
    EXPECT_EQ(all[1].value, 9);
    EXPECT_EQ(all[2].key, "volume");
    EXPECT_EQ(engine::PrefTypeName(all[2].type), std::string("float"));
    // Widening 0.3f to double would print as 0.30000001192092896. The short text shows that the
    // entry carries the decimal that stands for the float.
    EXPECT_EQ(all[2].value.dump(), "0.3");

    // The store lets go of the file before a plain SQLite connection looks at it. WAL mode is
    // recorded in the database file, so a separate read-only connection reports it too.
    Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize releases it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "2");
    Prefs::SetFloat("c", 3);
    Prefs::DeleteKey("a");
    // Deleting an absent key must do nothing, and must not disturb "b" and "c".
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_TRUE(Prefs::AllEntries().empty());

    // The deletions must have reached the file as well; a reopen would otherwise bring the old
    // rows back.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::AllEntries().empty());
}

TEST_F(PrefsTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    const std::string texts[] = {
        "it's",        "say \"hi\"",
        "a;b",         "x'); DROP TABLE prefs; --",
        "' OR '1'='1", "k\"; DELETE FROM prefs; SELECT \"",
        "%_*?\\",
    };
    // Each text serves as key and as value, so quotes, semicolons and wildcards pass through both
    // places.
    for (const std::string& t : texts)
        Prefs::SetString(t, t);
    // This row would vanish if one of the texts ran as SQL, or if the delete below matched more
    // than its own key.
    Prefs::SetInt("survivor", 1);
    Prefs::DeleteKey("' OR '1'='1");  // must remove that one key only

    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    for (const std::string& t : texts) {
        if (t == "' OR '1'='1") {
            EXPECT_FALSE(Prefs::HasKey(t));
            continue;
        }
        EXPECT_EQ(Prefs::GetString(t, "missing"), t);
    }
    EXPECT_EQ(Prefs::GetInt("survivor"), 1);
    EXPECT_EQ(Prefs::AllEntries().size(), std::size(texts));  // the other texts plus "survivor"
    // A key cut off at its first quote, as in "x'); DROP ...", would have been stored as "x".
    EXPECT_FALSE(Prefs::HasKey("x"));
}

TEST_F(PrefsTest, EveryCommittedChangeIsAPrefTraceEvent) {
    engine::TraceCapture capture;
    Prefs::SetInt("LEVEL1", 2);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::Flush();
    Prefs::SetString("PSEUDO1", "Ann");
    Prefs::Flush();
    Prefs::DeleteKey("PSEUDO1");
    Prefs::Flush();
    Prefs::DeleteAll();
    Prefs::Flush();
    Prefs::GetInt("LEVEL1");  // reads are not traced

    // DeleteKey traces its key with a null value. DeleteAll traces one line with a null key,
    // however many entries it removes: here LEVEL1 and volume go in a single line.
    EXPECT_EQ(engine::Trace::Values("pref", "key"),
              (std::vector<Json>{"LEVEL1", "volume", "PSEUDO1", "PSEUDO1", nullptr}));
    std::vector<Json> values = engine::Trace::Values("pref", "value");
    ASSERT_EQ(values, (std::vector<Json>{2, 0.3, "Ann", nullptr, nullptr}));
    // Json compares numbers across integer and floating types, so the kind of number is checked on
    // its own.
    EXPECT_TRUE(values[1].is_number_float());
    // Each line names its commit: the first two changes went in one transaction.
    std::vector<Json> commits = engine::Trace::Values("pref", "commit");
    // The five lines belong to commits in the pattern A A B C D: one flush with two changes, then
    // three flushes with one change each. That also gives the total of 4 below.
    EXPECT_EQ(commits[0], commits[1]);
    EXPECT_LT(commits[1], commits[2]);
    EXPECT_LT(commits[3], commits[4]);
    EXPECT_EQ(Prefs::Commits(), 4);
    // ... and how many lines that commit has (a reader killed between them knows one is missing).
    EXPECT_EQ(engine::Trace::Values("pref", "changes"), (std::vector<Json>{2, 2, 1, 1, 1}));
}

// Reads see a change at once; the frame's changes are one transaction; an unchanged value costs none.
TEST_F(PrefsTest, OneCommitPerFrameAndNoneForAnUnchangedValue) {
    engine::TraceCapture capture;
    for (int i = 0; i < 18; ++i)
        Prefs::SetInt("SKINDefault", 1);
    // Two writes to one key before a flush collapse into the last one, so the flush writes two
    // changes and not twenty.
    Prefs::SetInt("LEVEL1", 2);
    Prefs::SetInt("LEVEL1", 3);
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 3);
    EXPECT_EQ(Prefs::Commits(), 0);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 1);
    EXPECT_EQ(engine::Trace::Count("pref"), 2);  // SKINDefault 1 and LEVEL1 3

    // The same value again and the deletion of an absent key leave nothing pending. Flush still
    // reports success, but makes no commit and no trace line.
    for (int i = 0; i < 18; ++i)
        Prefs::SetInt("SKINDefault", 1);
    Prefs::DeleteKey("absent");
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 1);
    EXPECT_EQ(engine::Trace::Count("pref"), 2);

    // A type change or a negative zero is a change.
    Prefs::SetFloat("SKINDefault", 1.0f);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 2);
    // Creating a key is a change even when its value equals the default that GetFloat would have
    // returned.
    Prefs::SetFloat("Volume", 0.0f);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 3);
    // 0.0f == -0.0f holds, so a plain comparison would drop this write. The check for changes has
    // to tell the two apart, and the sign has to survive the reopen below.
    Prefs::SetFloat("Volume", -0.0f);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::Commits(), 4);
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("Volume")));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetFloat("SKINDefault"), 1.0f);
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("Volume")));
    EXPECT_EQ(Prefs::GetInt("LEVEL1"), 3);
}

TEST_F(PrefsTest, FirstUseWithoutOpenUsesTheUserDataDirectory) {
    // Closing first makes the SetInt below the call that has to open the store by itself.
    Prefs::Close();
    const std::string dataDir = dir_ + "/data";
    engine::Paths::SetUserDataDir(dataDir);
    Prefs::SetInt("k", 4);
    // The setting changes again after the first use, yet FilePath must still name dataDir: the
    // location is fixed when the store opens and not looked up on each call.
    engine::Paths::SetUserDataDir("");
    EXPECT_EQ(Prefs::FilePath(), dataDir + "/prefs.sqlite");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dataDir));
    EXPECT_EQ(Prefs::GetInt("k"), 4);
}

}  // namespace
