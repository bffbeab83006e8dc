// The store's state, shared by the API (prefs.cpp) and the recovery of damaged stores
// (prefs_recovery.cpp), with the words both use in messages and traces. Prefs internals.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "engine/prefs/sqlite_store.h"

namespace engine::prefs {

constexpr const char* kFileName = "prefs.sqlite";

struct PrefsState {
    SqliteStore store;
    bool open = false;
    bool persistent = false;
    std::string path;
    std::string folder;                   // the data directory
    std::string memoryReason;             // why the store lives in memory
    std::map<std::string, Value> values;  // what reads see: the file plus the changes not yet in it
    Changes pending;                      // changes not yet committed
    std::set<std::string> fromFile;       // keys holding the value read from the file (unchanged since)
    std::set<std::string> misread;        // keys already reported as read with another type
    std::string keptAside;                // the copy of the store kept this run before a bad value goes
    std::set<std::string> failureTraced;  // pending keys already traced as not saved
    bool deleteAllFailureTraced = false;
    std::set<std::string> lost;  // kept in memory: keys changed this run
    bool lostDeleteAll = false;
    bool failing = false;  // the last commit was refused
    bool locked = false;   // the last commit found another process's lock
    bool changedSinceAttempt = false;
    int retryIn = 0;
    std::string error;
    int64_t commits = 0;

    void Reset() {
        store.Close();
        open = persistent = false;
        path.clear();
        folder.clear();
        memoryReason.clear();
        values.clear();
        fromFile.clear();
        misread.clear();
        keptAside.clear();
        pending = {};
        failureTraced.clear();
        deleteAllFailureTraced = false;
        lost.clear();
        lostDeleteAll = false;
        failing = locked = changedSinceAttempt = false;
        retryIn = 0;
        error.clear();
        commits = 0;
    }
    int Unsaved() const {
        int n = int(pending.keys.size()) + (pending.deleteAll ? 1 : 0);
        for (const auto& [key, v] : pending.keys)
            if (lost.count(key)) --n;  // counted once
        return n + int(lost.size()) + (lostDeleteAll && !pending.deleteAll ? 1 : 0);
    }
};

PrefsState& State();

// How a player points the store at another folder (Prefs::SetOtherFolderHint).
std::string& OtherFolderHint();

// Why `folder` cannot keep the store, in words a player can act on, and what to do:
// "cannot save in F: no space is left on its disk (raw); free some space there, or pass --data-dir DIR".
std::string CannotSave(const std::string& folder, const std::string& raw);

// The value as traces and dumps show it (a float as its shortest decimal).
Json ToJson(const Value& v);

// The key in double quotes, as messages name it.
std::string Quoted(std::string_view key);

}  // namespace engine::prefs
