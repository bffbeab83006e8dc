#include "engine/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <random>

namespace engine::prefs {
namespace {

// Marks a file as ours in its header, so another program's database is told apart from an old one of
// ours before any table is read. user_version numbers the table layout for later migrations.
constexpr int kApplicationId = 0x5A505246;  // "ZPRF"
constexpr int kFormatVersion = 1;

// A random name for a new store. Every commit rewrites the meta row that holds it, so each journal of
// ours carries its store's name: a journal found beside another store of ours is told apart by it.
std::string NewStoreId() {
    std::random_device rd;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", unsigned(rd()), unsigned(rd()));
    return buf;
}

std::string CreateMetaSql(const std::string& id) {
    return "CREATE TABLE meta(one INTEGER PRIMARY KEY CHECK(one = 1), store TEXT NOT NULL, commits INTEGER "
           "NOT NULL) STRICT;"
           "INSERT INTO meta VALUES(1, '" +
           id + "', 0);";
}

// STRICT with ANY keeps each value's storage class exactly as bound (an untyped column in a plain table
// would turn the text "5" into an integer): the storage class is the key's type.
std::string CreateSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;" +
           CreateMetaSql(NewStoreId()) + "PRAGMA application_id = " + std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT;";
}

using Status = SqliteStore::OpenStatus;

Status Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Status::Damaged;
        default:
            return Status::Unavailable;
    }
}

std::string Message(sqlite3* db, int rc) {
    std::string m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return m + " (code " + std::to_string(rc) + ")";
}

// Runs a one-row statement (a pragma, a count) and hands its first column to `read`.
template <class Read>
int QueryOne(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            read(stmt);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_STATIC: the statement is reset and its bindings cleared before the key goes away.
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

void Finish(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::string& path, bool create) {
    Close();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        OpenResult r{Classify(rc), Message(db_, rc)};
        Close();
        return r;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed its checks, closing must not fold its journal into it and delete the
    // journal: a damaged store is moved aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 2000);  // another copy of the game may be committing
    // SQLite quietly falls back to read-only for a write-protected file; a store that cannot keep
    // writes must not pretend to.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return {Status::Unavailable, "the file is read-only"};
    }
    OpenResult r = Prepare(create);
    if (r.status == Status::Ok) r = ReadMeta(create);
    if (r.status != Status::Ok) {
        Close();
        return r;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return r;
}

SqliteStore::OpenResult SqliteStore::Prepare(bool create) {
    int appId = 0, version = 0, objects = 0;
    int rc =
        QueryOne(db_, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK)
        rc = QueryOne(db_, "PRAGMA user_version",
                      [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK)
        rc = QueryOne(db_, "SELECT count(*) FROM sqlite_master",
                      [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return {Classify(rc), Message(db_, rc)};

    if (objects == 0 && (appId == 0 || appId == kApplicationId)) {
        if (!create) return {Status::Ok, {}};
        rc = sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenResult r{Classify(rc), Message(db_, rc)};
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    } else if (appId != kApplicationId) {
        return {Status::Damaged, "another program's database"};
    } else if (version > kFormatVersion) {
        return {Status::Newer, "format version " + std::to_string(version) + ", this build reads " +
                                   std::to_string(kFormatVersion)};
    } else if (version != kFormatVersion) {
        return {Status::Damaged, "unknown preference format version " + std::to_string(version)};
    }

    // Reads every page: catches a truncated or overwritten file now rather than at some later read.
    std::string check;
    rc = QueryOne(db_, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        check = text ? reinterpret_cast<const char*>(text) : "";
    });
    if (rc != SQLITE_OK) return {Classify(rc), Message(db_, rc)};
    if (check != "ok") return {Status::Damaged, "integrity check failed: " + check};

    // journal_mode=WAL persists in the file, synchronous is per connection: both on every open.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return {Classify(rc), Message(db_, rc)};

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&upsert_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&list_, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        // Our header but not our table: treat as a foreign file.
        if (rc != SQLITE_OK) return {Status::Damaged, "unexpected table layout: " + Message(db_, rc)};
    }
    return {Status::Ok, {}};
}

// The meta row of a store made before it had one is added now; a store that cannot take it (a full
// disk) still works, only unnamed.
SqliteStore::OpenResult SqliteStore::ReadMeta(bool create) {
    if (!list_) return {Status::Ok, {}};  // an empty file opened without `create`
    int tables = 0;
    int rc = QueryOne(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'",
                      [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return {Classify(rc), Message(db_, rc)};
    if (tables == 0) {
        if (!create) return {Status::Ok, {}};
        std::string sql = "BEGIN;" + CreateMetaSql(NewStoreId()) + "COMMIT;";
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return {Status::Ok, {}};
        }
    }
    rc = QueryOne(db_, "SELECT store, commits FROM meta WHERE one = 1", [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        storeId_ = text ? reinterpret_cast<const char*>(text) : "";
        commits_ = sqlite3_column_int64(s, 1);
    });
    if (rc != SQLITE_OK) return {Status::Damaged, "unexpected meta table: " + Message(db_, rc)};
    rc = sqlite3_prepare_v3(db_, "UPDATE meta SET commits = commits + 1 WHERE one = 1", -1,
                            SQLITE_PREPARE_PERSISTENT, &count_, nullptr);
    if (rc != SQLITE_OK) return {Status::Damaged, "unexpected meta table: " + Message(db_, rc)};
    return {Status::Ok, {}};
}

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &list_, &count_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // After a good open the last connection checkpoints and removes the -wal file; after a failed
    // one it leaves every file as it was.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    storeId_.clear();
    commits_ = 0;
}

void SqliteStore::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

std::optional<Value> SqliteStore::ReadValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return Value(int32_t(v));
        }
        case SQLITE_FLOAT:
            return Value(float(sqlite3_column_double(stmt, column)));
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return Value(std::string(text, size_t(sqlite3_column_bytes(stmt, column))));
        }
        default:
            return std::nullopt;
    }
}

std::vector<std::pair<std::string, Value>> SqliteStore::List(std::vector<Unreadable>* unreadable) {
    std::vector<std::pair<std::string, Value>> out;
    if (!db_ || !list_) return out;
    while (sqlite3_step(list_) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
        std::string key(keyText, size_t(sqlite3_column_bytes(list_, 0)));
        std::optional<Value> v = ReadValue(list_, 1);
        if (v) {
            out.emplace_back(std::move(key), std::move(*v));
        } else if (unreadable) {
            std::string what = sqlite3_column_type(list_, 1) == SQLITE_INTEGER
                                   ? "the integer " + std::to_string(sqlite3_column_int64(list_, 1)) +
                                         ", past the 32 bits a preference holds"
                                   : "a blob of " + std::to_string(sqlite3_column_bytes(list_, 1)) +
                                         " bytes, which no preference holds";
            unreadable->push_back({std::move(key), std::move(what)});
        }
    }
    Finish(list_);
    return out;
}

bool SqliteStore::CopyTo(const std::string& path, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, path.data(), int(path.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) error = Message(db_, rc);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

bool SqliteStore::Step(sqlite3_stmt* stmt, std::string& error) {
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE;
    if (!ok) error = Message(db_, rc);
    Finish(stmt);
    return ok;
}

bool SqliteStore::Apply(const Changes& changes, std::string& error) {
    if (changes.deleteAll && !Step(deleteAll_, error)) return false;
    for (const auto& [key, value] : changes.keys) {
        if (!value) {
            BindKey(delete_, key);
            if (!Step(delete_, error)) return false;
            continue;
        }
        BindKey(upsert_, key);
        if (const int32_t* i = std::get_if<int32_t>(&*value))
            sqlite3_bind_int64(upsert_, 2, *i);
        else if (const float* f = std::get_if<float>(&*value))
            sqlite3_bind_double(upsert_, 2, double(*f));
        else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_STATIC);
        }
        if (!Step(upsert_, error)) return false;
    }
    return !count_ || Step(count_, error);
}

SqliteStore::CommitStatus SqliteStore::Commit(const Changes& changes, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return CommitStatus::Failed;
    }
    // IMMEDIATE takes the write lock first, so a locked store is seen before anything is written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY) return CommitStatus::Busy;
    if (rc == SQLITE_OK && Apply(changes, error)) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            ++commits_;
            return CommitStatus::Ok;
        }
    }
    if (rc != SQLITE_OK) error = Message(db_, rc);
    bool busy = (rc & 0xff) == SQLITE_BUSY;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return busy ? CommitStatus::Busy : CommitStatus::Failed;
}

bool SqliteStore::Checkpoint(std::string& error) {
    if (!db_) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = Message(db_, rc);
    return rc == SQLITE_OK;
}

}  // namespace engine::prefs
