#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/trace.h"
#include "prefs_fixture.h"

namespace {

using engine::Json;
using engine::PlayerPrefs;
using engine::PrefType;

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("none", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetString("none", "Player"), "Player");
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));
}

TEST_F(PrefsTest, EachTypeKeepsItsValueExactly) {
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    for (int32_t v : ints) {
        PlayerPrefs::SetInt("i", v);
        EXPECT_EQ(PlayerPrefs::GetInt("i", 7), v);
    }
    const float floats[] = {0.3f, -0.0f, 1e-38f, 3.4e38f, std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        PlayerPrefs::SetFloat("f", v);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", 7), v);
    }
    const std::string strings[] = {"", "Player", "caf\xc3\xa9 \xe2\x9c\x93", std::string("nul\0inside", 10),
                                   std::string(10000, 'x')};
    for (const std::string& v : strings) {
        PlayerPrefs::SetString("s", v);
        EXPECT_EQ(PlayerPrefs::GetString("s", "default"), v);
    }
}

TEST_F(PrefsTest, NaNIsRefusedAndTheKeyKeepsItsValue) {
    engine::LogCapture log;
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetFloat("f", std::nanf(""));
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"f\""), 1);
}

// A key read with another type than it holds yields the caller's default, never a conversion.
TEST_F(PrefsTest, ReadingAnotherTypeGivesTheDefault) {
    struct Case {
        const char* stored;  // what the key holds
        PrefType type;
    } cases[] = {{"int", PrefType::Int}, {"float", PrefType::Float}, {"string", PrefType::String}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        switch (c.type) {
            case PrefType::Int:
                PlayerPrefs::SetInt("k", 5);
                break;
            case PrefType::Float:
                PlayerPrefs::SetFloat("k", 5.0f);
                break;
            case PrefType::String:
                PlayerPrefs::SetString("k", "5");
                break;
        }
        EXPECT_EQ(PlayerPrefs::GetInt("k", -9), c.type == PrefType::Int ? 5 : -9);
        EXPECT_EQ(PlayerPrefs::GetFloat("k", -9.0f), c.type == PrefType::Float ? 5.0f : -9.0f);
        EXPECT_EQ(PlayerPrefs::GetString("k", "-9"), c.type == PrefType::String ? "5" : "-9");
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    }
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 3);
    PlayerPrefs::SetString("k", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "three");
    PlayerPrefs::SetFloat("k", 3.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 3.0f);
    ASSERT_EQ(PlayerPrefs::AllEntries().size(), 1u);
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopenInAWalFile) {
    PlayerPrefs::SetInt("LEVEL1", 9);
    PlayerPrefs::SetFloat("volume", 0.3f);
    PlayerPrefs::SetString("LASTSKIN1", "Skin Gold");
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());

    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::FilePath(), file_);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1"), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetString("LASTSKIN1"), "Skin Gold");

    std::vector<engine::PrefEntry> all = PlayerPrefs::AllEntries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "LASTSKIN1");
    EXPECT_EQ(all[0].type, PrefType::String);
    EXPECT_EQ(all[0].value, "Skin Gold");
    EXPECT_EQ(all[1].key, "LEVEL1");
    EXPECT_EQ(all[1].type, PrefType::Int);
    EXPECT_EQ(all[1].value, 9);
    EXPECT_EQ(all[2].key, "volume");
    EXPECT_EQ(engine::PrefTypeName(all[2].type), std::string("float"));
    EXPECT_EQ(all[2].value.dump(), "0.3");

    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::SetFloat("c", 3);
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());

    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
}

TEST_F(PrefsTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    const std::string texts[] = {
        "it's",        "say \"hi\"",
        "a;b",         "x'); DROP TABLE prefs; --",
        "' OR '1'='1", "k\"; DELETE FROM prefs; SELECT \"",
        "%_*?\\",
    };
    for (const std::string& t : texts)
        PlayerPrefs::SetString(t, t);
    PlayerPrefs::SetInt("survivor", 1);
    PlayerPrefs::DeleteKey("' OR '1'='1");  // must remove that one key only

    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (const std::string& t : texts) {
        if (t == "' OR '1'='1") {
            EXPECT_FALSE(PlayerPrefs::HasKey(t));
            continue;
        }
        EXPECT_EQ(PlayerPrefs::GetString(t, "missing"), t);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("survivor"), 1);
    EXPECT_EQ(PlayerPrefs::AllEntries().size(), std::size(texts));  // the other texts plus "survivor"
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PrefsTest, EveryCommittedChangeIsAPrefTraceEvent) {
    engine::TraceCapture capture;
    PlayerPrefs::SetInt("LEVEL1", 2);
    PlayerPrefs::SetFloat("volume", 0.3f);
    PlayerPrefs::Flush();
    PlayerPrefs::SetString("PSEUDO1", "Ann");
    PlayerPrefs::Flush();
    PlayerPrefs::DeleteKey("PSEUDO1");
    PlayerPrefs::Flush();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Flush();
    PlayerPrefs::GetInt("LEVEL1");  // reads are not traced

    EXPECT_EQ(engine::Trace::Values("pref", "key"),
              (std::vector<Json>{"LEVEL1", "volume", "PSEUDO1", "PSEUDO1", nullptr}));
    std::vector<Json> values = engine::Trace::Values("pref", "value");
    ASSERT_EQ(values, (std::vector<Json>{2, 0.3, "Ann", nullptr, nullptr}));
    EXPECT_TRUE(values[1].is_number_float());
    // Each line names its commit: the first two changes went in one transaction.
    std::vector<Json> commits = engine::Trace::Values("pref", "commit");
    EXPECT_EQ(commits[0], commits[1]);
    EXPECT_LT(commits[1], commits[2]);
    EXPECT_LT(commits[3], commits[4]);
    EXPECT_EQ(PlayerPrefs::Commits(), 4);
}

// Reads see a change at once; the frame's changes are one transaction; an unchanged value costs none.
TEST_F(PrefsTest, OneCommitPerFrameAndNoneForAnUnchangedValue) {
    engine::TraceCapture capture;
    for (int i = 0; i < 18; ++i)
        PlayerPrefs::SetInt("SKINDefault", 1);
    PlayerPrefs::SetInt("LEVEL1", 2);
    PlayerPrefs::SetInt("LEVEL1", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1"), 3);
    EXPECT_EQ(PlayerPrefs::Commits(), 0);
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Commits(), 1);
    EXPECT_EQ(engine::Trace::Count("pref"), 2);  // SKINDefault 1 and LEVEL1 3

    for (int i = 0; i < 18; ++i)
        PlayerPrefs::SetInt("SKINDefault", 1);
    PlayerPrefs::DeleteKey("absent");
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Commits(), 1);
    EXPECT_EQ(engine::Trace::Count("pref"), 2);

    // A type change or a negative zero is a change.
    PlayerPrefs::SetFloat("SKINDefault", 1.0f);
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Commits(), 2);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetFloat("SKINDefault"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1"), 3);
}

TEST_F(PrefsTest, FirstUseWithoutOpenUsesTheUserDataDirectory) {
    PlayerPrefs::Close();
    const std::string dataDir = dir_ + "/data";
    engine::Paths::SetUserDataDir(dataDir);
    PlayerPrefs::SetInt("k", 4);
    engine::Paths::SetUserDataDir("");
    EXPECT_EQ(PlayerPrefs::FilePath(), dataDir + "/prefs.sqlite");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
}

}  // namespace
