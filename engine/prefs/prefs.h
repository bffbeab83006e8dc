// PlayerPrefs: the persistent key-value store of the player's progress and settings. Each key holds a
// 32-bit integer, a 32-bit float or a string; it lives in `prefs.sqlite` (SQLite) in the user's data
// directory. Class-wide, main thread only.
//
// Types: a key holds one type at a time. Reading it with another type yields the caller's default (an
// int key read with GetFloat gives the default, not a conversion); setting it with another type
// replaces the old value and type.
//
// Write policy: every Set/Delete is its own committed transaction (WAL journal, synchronous NORMAL),
// 25-40 us each on ext4 (bench_prefs), so a value survives the process being killed right after the
// call returns. A write-behind flushed per frame would save those microseconds, but the game writes a
// handful of keys per level, and a crash would then lose exactly the progress just earned. (Power
// loss can still drop the last writes under NORMAL; it never corrupts the file.)
//
// Failures never stop the game: a damaged or foreign file is renamed to
// `prefs.sqlite.damaged-<unix time>` (kept, never deleted) with one error line naming both paths and
// a fresh store is used; a directory that cannot be written gives an error line and a store kept in
// memory for the run. Every write is recorded as a `pref` trace event (key, value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/json.h"

namespace engine {

enum class PrefType { Int, Float, String };
const char* PrefTypeName(PrefType type);  // "int", "float", "string"

struct PrefEntry {
    std::string key;
    PrefType type;
    Json value;  // number or string; a string may hold any bytes (dump it with an error handler)
};

class PlayerPrefs {
public:
    // Reads: the stored value, or `defaultValue` when the key is absent or holds another type.
    // A prepared SQLite look-up: about 4 us.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);

    // Writes, each committed before it returns. Keys and values are stored verbatim (any text,
    // quotes and all). A NaN float cannot be stored: it is logged and the key is left as it was.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every write is already committed; Save also folds the journal into the main file (one fsync).
    static void Save();

    // Every entry, sorted by key (byte order): for the game's state dump.
    static std::vector<PrefEntry> AllEntries();

    // Uses `directory`/prefs.sqlite, creating the directory and file as needed; closes any store open
    // before. Returns false when the store had to be kept in memory. Without an Open, the first use
    // opens Paths::UserDataDir(), and so does the first use after Close. Reads the whole file once to
    // check it: open and close take about 0.4 ms with 500 keys.
    static bool Open(const std::string& directory);
    static void Close();

    static bool IsOpen();
    // Whether values reach a file (false for the in-memory fallback).
    static bool IsPersistent();
    // The database file in use, or "" when in memory or closed.
    static std::string FilePath();
};

}  // namespace engine
