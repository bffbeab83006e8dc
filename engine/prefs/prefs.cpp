#include "engine/prefs/prefs.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/platform/store_sync.h"
#include "engine/platform/trace.h"
#include "engine/prefs/internal/prefs_recovery.h"
#include "engine/prefs/internal/prefs_state.h"
#include "engine/prefs/sqlite_store.h"
#include "engine/world/world.h"

// The API over the in-memory copy, and the commits that bring it to the file. Opening a store, and
// whatever recovery that needs, is prefs_recovery.cpp.

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs::CannotSave;
using prefs::Changes;
using prefs::Described;
using prefs::PrefsState;
using prefs::Quoted;
using prefs::ReportUnusable;
using prefs::SqliteStore;
using prefs::State;
using prefs::ToJson;
using prefs::Value;

constexpr int kExitWaitMs = 2000;  // at exit a lock may be waited for; during play never
constexpr int kRetryFlushes = 30;  // a refused commit is tried again about every half second

// Open marks the state open even when it falls back to memory, so a bad directory is tried once
// and not at every read. After Close, the next read or write opens the default directory,
// whichever one was used before.
PrefsState& Opened() {
    PrefsState& s = State();
    if (!s.open) Prefs::Open(Paths::UserDataDir());
    return s;
}

Json ToJson(const std::optional<Value>& v) {
    return v ? ToJson(*v) : Json(nullptr);
}

// Same type and same bits (so -0.0 replaces 0.0).
bool SameValue(const Value& a, const Value& b) {
    // A change of type counts as a change: the int 1 does not equal the string "1".
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

// One line per change; each names its commit and how many lines that commit has, so a reader that
// finds fewer (the program was killed between them) knows the commit is only partly traced.
void TraceCommitted(const Changes& changes, int64_t commit) {
    if (!Trace::Active()) return;
    const int64_t lines = int64_t(changes.keys.size()) + (changes.deleteAll ? 1 : 0);
    if (changes.deleteAll)
        Trace::Record("pref",
                      Json{{"key", nullptr}, {"value", nullptr}, {"commit", commit}, {"changes", lines}});
    for (const auto& [key, value] : changes.keys)
        Trace::Record("pref",
                      Json{{"key", key}, {"value", ToJson(value)}, {"commit", commit}, {"changes", lines}});
}

// Each pending change that has not been traced as not saved yet, once.
void TraceUnsaved(PrefsState& s, const std::string& error) {
    auto record = [&](Json key, Json value) {
        if (Trace::Active())
            Trace::Record("pref", Json{{"key", std::move(key)},
                                       {"value", std::move(value)},
                                       {"saved", false},
                                       {"error", error}});
    };
    if (s.pending.deleteAll && !s.deleteAllFailureTraced) {
        record(nullptr, nullptr);
        s.deleteAllFailureTraced = true;
    }
    // insert reports true only for a key not yet in the set. Keys are marked even while no trace
    // listens, so a trace started later does not get old failures.
    for (const auto& [key, value] : s.pending.keys)
        if (s.failureTraced.insert(key).second) record(key, ToJson(value));
}

void Change(std::string_view key, std::optional<Value> v) {
    PrefsState& s = Opened();
    std::string k(key);
    auto it = s.values.find(k);
    if (v) {
        if (it != s.values.end() && SameValue(it->second, *v)) return;
        s.values[k] = *v;
    } else {
        if (it == s.values.end()) return;
        s.values.erase(it);
    }
    s.pending.keys[k] = std::move(v);
    s.fromFile.erase(k);
    s.failureTraced.erase(k);
    s.changedSinceAttempt = true;
}

template <class T>
constexpr PrefType TypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return PrefType::Int;
    if constexpr (std::is_same_v<T, float>) return PrefType::Float;
    return PrefType::String;
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    PrefsState& s = Opened();
    auto it = s.values.find(std::string(key));
    if (it == s.values.end()) return defaultValue;
    if (const T* t = std::get_if<T>(&it->second)) return *t;
    // Written by this run with another type is the caller's business; found so in the file, it is an
    // edited or foreign value that the next write would replace.
    if (s.fromFile.count(it->first) && s.misread.insert(it->first).second)
        ReportUnusable(s, it->first, Described(it->second) + " but is read as " + PrefTypeName(TypeOf<T>()),
                       "the default " +
                           ToJson(Value(defaultValue)).dump(-1, ' ', false, Json::error_handler_t::replace) +
                           " is used");
    return defaultValue;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Read(key, defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Read(key, defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The default becomes a std::string because Read looks up the stored type, which is not a
    // string_view.
    return Read(key, std::string(defaultValue));
}

bool Prefs::HasKey(std::string_view key) {
    PrefsState& s = Opened();
    return s.values.count(std::string(key)) > 0;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Change(key, Value(value));
}

void Prefs::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the table refuses: say so here rather than as an SQL error.
    if (std::isnan(value)) {
        Log::Error("[PREFS] cannot store NaN under " + Quoted(key) + "; the key keeps its value");
        return;
    }
    Change(key, Value(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}

void Prefs::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void Prefs::DeleteAll() {
    PrefsState& s = Opened();
    s.values.clear();
    s.fromFile.clear();
    s.pending = {};
    s.pending.deleteAll = true;
    s.failureTraced.clear();
    s.deleteAllFailureTraced = false;
    s.changedSinceAttempt = true;
}

bool Prefs::Flush() {
    PrefsState& s = State();
    if (!s.open || s.pending.empty()) return s.Unsaved() == 0;
    if (!s.persistent) {
        TraceUnsaved(s, s.memoryReason);
        for (const auto& [key, value] : s.pending.keys)
            s.lost.insert(key);
        if (s.pending.deleteAll) s.lostDeleteAll = true;
        s.pending = {};
        s.failureTraced.clear();
        s.deleteAllFailureTraced = false;
        return false;
    }
    if (s.failing && !s.changedSinceAttempt && s.retryIn > 0) {
        --s.retryIn;
        return false;
    }
    s.changedSinceAttempt = false;
    std::string error;
    switch (s.store.Commit(s.pending, error)) {
        case SqliteStore::CommitStatus::Ok: {
            ++s.commits;
            StoreSync::Committed();
            TraceCommitted(s.pending, s.store.commits());
            if (s.failing || s.locked)
                Log::Info("[PREFS] " + s.path + " takes changes again: " + std::to_string(s.Unsaved()) +
                          " waiting change(s) stored");
            s.pending = {};
            s.failureTraced.clear();
            s.deleteAllFailureTraced = false;
            s.failing = s.locked = false;
            s.error.clear();
            return true;
        }
        case SqliteStore::CommitStatus::Busy:
            if (!s.locked)
                Log::Warning("[PREFS] " + s.path +
                             " is locked by another program: changes wait and are tried again each frame");
            s.locked = true;
            s.error = s.path + " is locked by another program";
            return false;
        case SqliteStore::CommitStatus::Failed:
            if (!s.failing)
                Log::Warning("[PREFS] " + CannotSave(s.folder, s.path + ": " + error) +
                             ". Changes are kept and tried again");
            s.failing = true;
            s.error = s.path + ": " + error;
            s.retryIn = kRetryFlushes;
            TraceUnsaved(s, error);
            return false;
    }
    return false;
}

bool Prefs::Save() {
    PrefsState& s = State();
    if (!s.open) return s.Unsaved() == 0;
    // Ends the wait after a refused commit, so Flush tries now.
    s.retryIn = 0;
    bool saved = Flush();
    std::string error;
    // A failed checkpoint is logged but leaves the result true, since the changes were already
    // committed.
    if (saved && s.persistent && !s.store.Checkpoint(error))
        Log::Error("[PREFS] cannot save " + s.path + ": " + error);
    return saved;
}

int Prefs::UnsavedChanges() {
    return State().Unsaved();
}

std::string Prefs::SaveError() {
    PrefsState& s = State();
    // Once closed, this falls through to error, where Close has put the memory reason if there was
    // one.
    if (!s.persistent && s.open) return s.memoryReason;
    return s.error;
}

int64_t Prefs::Commits() {
    return State().commits;
}

std::vector<PrefEntry> Prefs::AllEntries() {
    std::vector<PrefEntry> out;
    // Entries come out sorted by key. The cast relies on PrefType listing its types in the same
    // order as Value's alternatives.
    for (const auto& [key, value] : Opened().values)
        out.push_back({key, PrefType(value.index()), ToJson(value)});
    return out;
}

bool Prefs::Open(const std::string& directory) {
    Close();
    PrefsState& s = State();
    s.Reset();
    s.open = true;  // whatever happens below, a store (file or memory) is in use: no second attempt

    s.folder = directory;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (!ec && !fs::is_directory(directory, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        prefs::UseMemoryCannotSave(s, ec.message());
        return false;
    }
    return prefs::OpenFile(s, (fs::path(directory) / prefs::kFileName).string());
}

bool Prefs::Close() {
    PrefsState& s = State();
    if (!s.open) return s.Unsaved() == 0;
    if (s.persistent && !s.pending.empty()) {
        s.store.SetBusyTimeout(kExitWaitMs);
        s.retryIn = 0;
        s.changedSinceAttempt = true;
        Flush();
        if (!s.pending.empty()) {
            TraceUnsaved(s, s.error);
            Log::Error("[PREFS] " + std::to_string(s.Unsaved()) +
                       " change(s) could not be saved, they are lost: " + CannotSave(s.folder, s.error));
        }
    } else {
        Flush();
        // Said when the store opened; said again at the end so it is not scrolled away.
        if (!s.persistent && s.Unsaved() > 0)
            Log::Error("[PREFS] " + std::to_string(s.Unsaved()) +
                       " change(s) of this run could not be saved: " + s.memoryReason);
    }
    bool saved = s.Unsaved() == 0;
    // Keep what was not saved for UnsavedChanges and SaveError; drop the rest.
    std::string error = !s.persistent ? s.memoryReason : s.error;
    bool wasPersistent = s.persistent;
    s.store.Close();
    // Closing folds the journal into the file: the platform keeps the files as they are now.
    if (wasPersistent) StoreSync::Committed();
    s.values.clear();
    s.open = false;
    s.persistent = false;
    s.path.clear();
    s.error = error;
    return saved;
}

void Prefs::SetOtherFolderHint(std::string_view hint) {
    prefs::OtherFolderHint() = std::string(hint);
}

bool Prefs::IsOpen() {
    return State().open;
}
bool Prefs::IsPersistent() {
    return State().persistent;
}
std::string Prefs::FilePath() {
    return State().path;
}

// The changes of one frame are committed at its end, in one transaction.
[[maybe_unused]] const bool flushesEveryFrame = World::AtEndOfEveryFrame([] { Prefs::Flush(); });

}  // namespace engine