// The SQLite file behind Prefs: one table of typed values, prepared statements, and a meta row
// naming the store and counting its commits. Knows nothing of paths policy, logging or the trace
// (prefs.cpp does that).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

// Index order matches PrefType: Int, Float, String.
using Value = std::variant<int32_t, float, std::string>;

// One commit's changes: each key's new value, or nullopt to delete it; `deleteAll` empties the table
// first.
struct Changes {
    bool deleteAll = false;
    std::map<std::string, std::optional<Value>> keys;
    bool empty() const { return !deleteAll && keys.empty(); }
};

class SqliteStore {
public:
    enum class OpenStatus {
        Ok,
        Damaged,      // not a database, a corrupt one, or one with another schema: move it aside
        Newer,        // ours, in a format a later build wrote: leave it alone
        Unavailable,  // cannot be created or written (permissions, missing device, full disk...)
    };
    struct OpenResult {
        OpenStatus status;
        std::string reason;  // empty when Ok
    };
    enum class CommitStatus { Ok, Busy, Failed };

    SqliteStore() = default;
    ~SqliteStore() { Close(); }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the store at `path` (":memory:" for one that lives only in this process),
    // checks it is ours and intact, and sets WAL + synchronous NORMAL. On failure the store is closed
    // without a checkpoint: a file that failed its check keeps its journal exactly as it was. With
    // `create` false nothing is added to the file (no table in an empty one, no meta row in an old one).
    OpenResult Open(const std::string& path, bool create = true);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // How long a commit waits for another process's write lock; 0 returns Busy at once.
    void SetBusyTimeout(int milliseconds);

    // A row no Value can hold (an edited file): an integer past 32 bits, a blob. `what` describes it.
    struct Unreadable {
        std::string key;
        std::string what;
    };
    // Every key with its value; rows no Value can hold are left out, and described in `unreadable`
    // when given.
    std::vector<std::pair<std::string, Value>> List(std::vector<Unreadable>* unreadable = nullptr);
    // Writes a consistent copy of the whole store to `path` (a new file). False with `error` set.
    bool CopyTo(const std::string& path, std::string& error);

    // The random name given to the store when it was created ("" for a store older than the name),
    // and the number of transactions committed to it over its life.
    const std::string& storeId() const { return storeId_; }
    int64_t commits() const { return commits_; }

    // Applies `changes` in one transaction. Busy: another process holds the write lock (nothing
    // written); Failed: SQLite refused (full disk, I/O error), `error` says why. Nothing is half done.
    CommitStatus Commit(const Changes& changes, std::string& error);
    bool Checkpoint(std::string& error);

private:
    OpenResult Prepare(bool create);
    OpenResult ReadMeta(bool create);
    std::optional<Value> ReadValue(sqlite3_stmt* stmt, int column);
    bool Step(sqlite3_stmt* stmt, std::string& error);
    bool Apply(const Changes& changes, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    std::string storeId_;
    int64_t commits_ = 0;
};

}  // namespace engine::prefs
