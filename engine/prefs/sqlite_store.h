// The SQLite file behind PlayerPrefs: one table of typed values, prepared statements, every write
// its own transaction. Knows nothing of paths policy, logging or the trace (prefs.cpp does that).
#pragma once

#include <cstdint>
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

class SqliteStore {
public:
    enum class OpenStatus {
        Ok,
        Damaged,      // not a database, a corrupt one, or one with another schema: move it aside
        Unavailable,  // cannot be created or written (permissions, missing device...)
    };
    struct OpenResult {
        OpenStatus status;
        std::string reason;  // empty when Ok
    };

    SqliteStore() = default;
    ~SqliteStore() { Close(); }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the store at `path` (":memory:" for one that lives only in this process),
    // checks it is ours and intact, and sets WAL + synchronous NORMAL. On failure the store is closed.
    OpenResult Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // Absent keys, and values of a type the store does not write (tampered files), read as nullopt.
    std::optional<Value> Get(std::string_view key);
    std::vector<std::pair<std::string, Value>> List();

    // Each returns false and fills `error` when SQLite refuses.
    bool Put(std::string_view key, const Value& value, std::string& error);
    bool Delete(std::string_view key, std::string& error);
    bool DeleteAll(std::string& error);
    bool Checkpoint(std::string& error);

private:
    OpenResult Prepare();
    std::optional<Value> ReadValue(sqlite3_stmt* stmt, int column);
    bool Step(sqlite3_stmt* stmt, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace engine::prefs
