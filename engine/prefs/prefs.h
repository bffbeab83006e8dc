// Prefs: the persistent key-value store of the player's progress and settings. Each key holds a
// 32-bit integer, a 32-bit float or a string; it lives in `prefs.sqlite` (SQLite) in the user's data
// directory. Class-wide, main thread only.
//
// Types: a key holds one type at a time. Reading it with another type yields the caller's default (an
// int key read with GetFloat gives the default, not a conversion); setting it with another type
// replaces the old value and type. A value found so in the file (an edited store: a level stored as
// text), and a row no type here holds (an integer past 32 bits, a blob: read as absent), is one error
// line, and the store is copied aside once as `prefs.sqlite.damaged-<unix time>` before a write can
// replace it.
//
// Write policy: reads and writes go to an in-memory copy of the store, so a read never waits and
// sees every write at once. The changes of one frame are committed together, in one transaction, at
// the end of the frame (a hook of the World calls Flush), and a write of the value a key already holds costs
// nothing: a screen that sets the same key many times in a frame costs one commit at most. A commit
// is a WAL transaction with synchronous NORMAL (25-40 us on ext4, bench_prefs); it survives the
// process being killed once Flush returns. (Power loss can still drop the last commits under NORMAL;
// it never corrupts the file.)
//
// A commit never stalls a frame: when another process holds the write lock the changes wait and the
// next frame tries again; when the disk refuses them (full, I/O error) they wait too, and are retried
// with the next change or about every half second, so the store catches up once space returns. The
// first failure is logged once; Close, at exit, waits up to 2 s for a lock and reports whatever could
// not be stored (UnsavedChanges, SaveError) so the program can say so.
//
// Trace: each change is a `pref` event (key, value, commit number) once committed; a change that
// could not be stored is one `pref` event with "saved": false and the error (once per change).
//
// Failures never stop the game: a damaged or foreign file is renamed, with its -wal and -shm, to
// `prefs.sqlite.damaged-<unix time>` (kept untouched, never deleted) with one error line naming both
// paths, and a fresh store is used. A journal found at start (a killed run) is first replayed on
// copies: one that does not belong to the file beside it (another database's, another store's) is
// moved aside the same way and never replayed over it; one that makes a damaged file whole again is
// used, the files as found copied aside. A store written by a newer build is left as it is (unread)
// and this run's changes are kept in memory. A directory that cannot be written gives an error line
// and a store kept in memory for the run, holding the saved values when the file can be read.
//
// Every message about a folder that cannot keep the store names the folder, the cause in words (no space
// left, read-only, not a folder) and what to do (free space, or another folder: SetOtherFolderHint), when
// it happens and again at Close when changes were lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace engine {

enum class PrefType { Int, Float, String };
const char* PrefTypeName(PrefType type);  // "int", "float", "string"

struct PrefEntry {
    std::string key;
    PrefType type;
    Json value;  // number or string; a string may hold any bytes (dump it with an error handler)
};

class Prefs {
public:
    // Reads: the stored value, or `defaultValue` when the key is absent or holds another type.
    // Read from the in-memory copy: no file access.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);

    // Writes, seen by reads at once and committed by the next Flush. Keys and values are stored
    // verbatim (any text, quotes and all). A NaN float cannot be stored: it is logged and the key is
    // left as it was.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits the changes made since the last commit, in one transaction, without waiting for a lock.
    // Returns true when nothing is left waiting.
    static bool Flush();
    // Flush now (no waiting for a lock), then folds the journal into the main file. Returns false when
    // some change is not stored (see UnsavedChanges and SaveError).
    static bool Save();
    // Keys whose latest change is not in the file: waiting to be committed, or never to be (a store
    // kept in memory).
    static int UnsavedChanges();
    // Why the last commit failed ("" after a good one).
    static std::string SaveError();
    // Transactions committed since Open.
    static int64_t Commits();

    // Every entry, sorted by key (byte order): for the game's state dump.
    static std::vector<PrefEntry> AllEntries();

    // Uses `directory`/prefs.sqlite, creating the directory and file as needed; closes any store open
    // before. Returns false when the store had to be kept in memory. Without an Open, the first use
    // opens Paths::UserDataDir(), and so does the first use after Close. Reads the whole file once to
    // check it: open and close take about 0.4 ms with 500 keys.
    static bool Open(const std::string& directory);
    // Commits what is waiting (waiting up to 2 s for another process's lock) and closes. Returns false
    // when some change could not be stored (a file store also writes one error line; a store kept in
    // memory said why when it opened); UnsavedChanges and SaveError still tell after it.
    static bool Close();

    // How a player points the store at another folder, for the messages that say what to do when a
    // folder cannot keep it ("pass --data-dir DIR"); "choose another data folder" until set.
    static void SetOtherFolderHint(std::string_view hint);

    static bool IsOpen();
    // Whether values reach a file (false for the in-memory fallback).
    static bool IsPersistent();
    // The database file in use, or "" when in memory or closed.
    static std::string FilePath();
};

}  // namespace engine
