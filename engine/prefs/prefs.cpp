#include "engine/prefs/prefs.h"

#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/platform/store_sync.h"
#include "engine/platform/trace.h"
#include "engine/prefs/sqlite_store.h"
#include "engine/world/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs::Changes;
using prefs::SqliteStore;
using prefs::Value;
using OpenStatus = SqliteStore::OpenStatus;

constexpr const char* kFileName = "prefs.sqlite";
constexpr int kExitWaitMs = 2000;  // at exit a lock may be waited for; during play never
constexpr int kRetryFlushes = 30;  // a refused commit is tried again about every half second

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

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string& OtherFolderHint() {
    static std::string hint = "choose another data folder";
    return hint;
}

// Below this much free space a failed write is put down to a full disk: SQLite reports some of those as
// I/O errors, and a journal page or two may still fit.
constexpr uintmax_t kNearlyFullBytes = 1 << 20;

// Why `folder` cannot keep the store, in words a player can act on, and what to do:
// "cannot save in F: no space is left on its disk (raw); free some space there, or pass --data-dir DIR".
std::string CannotSave(const std::string& folder, const std::string& raw) {
    std::error_code ec;
    fs::path probe = folder;
    while (!probe.empty() && !fs::exists(probe, ec) && probe.has_parent_path() &&
           probe != probe.parent_path())
        probe = probe.parent_path();
    struct statvfs disk {};
    const bool known = statvfs(probe.c_str(), &disk) == 0;
    std::string cause, todo = OtherFolderHint() + " to save elsewhere";
    if ((fs::exists(probe, ec) && !fs::is_directory(probe, ec)) ||
        raw.find("Not a directory") != std::string::npos) {
        cause = probe.string() == folder ? "it is not a folder" : probe.string() + " is not a folder";
    } else if (known && (disk.f_flag & ST_RDONLY)) {
        cause = "its disk is read-only";
    } else if (raw.find("full") != std::string::npos || raw.find("No space") != std::string::npos ||
               (known && uintmax_t(disk.f_bavail) * disk.f_frsize < kNearlyFullBytes)) {
        cause = "no space is left on its disk";
        todo = "free some space there, or " + OtherFolderHint() + " to save elsewhere";
    } else if (access(probe.c_str(), W_OK) != 0) {
        cause = "it is read-only for this user";
        todo = "make it writable, or " + OtherFolderHint() + " to save elsewhere";
    } else {
        cause = "it refuses writes";
    }
    return "cannot save in " + folder + ": " + cause + " (" + raw + "); " + todo;
}

PrefsState& Opened() {
    PrefsState& s = State();
    if (!s.open) Prefs::Open(Paths::UserDataDir());
    return s;
}

// The float as its shortest decimal, so 0.3f reads 0.3 in traces and dumps rather than 0.30000001192...
Json FloatJson(float f) {
    if (!std::isfinite(f)) return Json(double(f));
    // The fewest digits that read back as the same float (what std::to_chars gives, which the
    // WebAssembly build's C++ library lacks for floating point).
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return Json(std::strtod(buf, nullptr));
}

Json ToJson(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return Json(*i);
    if (const float* f = std::get_if<float>(&v)) return FloatJson(*f);
    return Json(std::get<std::string>(v));
}

Json ToJson(const std::optional<Value>& v) {
    return v ? ToJson(*v) : Json(nullptr);
}

// Same type and same bits (so -0.0 replaces 0.0).
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

std::string Quoted(std::string_view key) {
    std::string q;
    q.reserve(key.size() + 2);
    q.append(1, '"').append(key).append(1, '"');
    return q;
}

void TraceCommitted(const Changes& changes, int64_t commit) {
    if (!Trace::Active()) return;
    if (changes.deleteAll)
        Trace::Record("pref", Json{{"key", nullptr}, {"value", nullptr}, {"commit", commit}});
    for (const auto& [key, value] : changes.keys)
        Trace::Record("pref", Json{{"key", key}, {"value", ToJson(value)}, {"commit", commit}});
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

// A stored value as a message shows it: "the integer 7", "the text \"7\"" (cut after 40 bytes).
std::string Described(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return "the integer " + std::to_string(*i);
    if (std::holds_alternative<float>(v)) return "the number " + ToJson(v).dump();
    std::string text = std::get<std::string>(v);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return "the text " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A copy of the store as it is, taken once a run before a value the game cannot read is replaced by
// the next write of its key: the player's progress is never overwritten unseen. Returns what the
// message says about it.
std::string KeepAside(PrefsState& s);

// One error line for a stored value the game cannot use, with what happens to it and where it is kept.
void ReportUnusable(PrefsState& s, const std::string& key, const std::string& what,
                    const std::string& effect) {
    std::string where = s.persistent ? " in " + s.path : " in the store";
    std::string kept = s.persistent ? KeepAside(s) : "the file is not written this run";
    Log::Error("[PREFS] " + Quoted(key) + where + " holds " + what + ": " + effect + "; " + kept);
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

// --- Files beside the store ---------------------------------------------------------------------

std::string AsideName(const std::string& path);

struct Files {
    bool main = false, wal = false, shm = false;
    uintmax_t mainSize = 0, walSize = 0;
};

Files Survey(const std::string& path) {
    Files f;
    std::error_code ec;
    f.main = fs::exists(path, ec);
    if (f.main) f.mainSize = fs::file_size(path, ec);
    f.wal = fs::exists(path + "-wal", ec);
    if (f.wal) f.walSize = fs::file_size(path + "-wal", ec);
    f.shm = fs::exists(path + "-shm", ec);
    return f;
}

// A free name next to `path` for a damaged file: path.damaged-<unix time>, then -2, -3... on collisions.
std::string AsideName(const std::string& path) {
    std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec) || fs::exists(name + "-shm", ec);
         ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames the listed files (suffixes of `path`: "" for the database, "-wal", "-shm") to one free
// aside name, untouched; returns the aside name, or "" with `error` set when the first rename fails.
std::string MoveAside(const std::string& path, const std::vector<std::string>& suffixes, std::string& error) {
    std::string aside = AsideName(path);
    bool first = true;
    for (const std::string& suffix : suffixes) {
        std::error_code ec;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec && first) {
            error = ec.message();
            return {};
        }
        if (ec) Log::Error("[PREFS] cannot move " + path + suffix + " aside: " + ec.message());
        first = false;
    }
    return aside;
}

std::string KeepAside(PrefsState& s) {
    if (!s.keptAside.empty()) return "the store as found is kept as " + s.keptAside;
    std::string aside = AsideName(s.path);
    std::string error;
    if (!s.store.CopyTo(aside, error)) return "it could not be copied aside (" + error + ")";
    s.keptAside = aside;
    return "the store as found is kept as " + aside + ", before the next write of the key replaces the value";
}

std::vector<std::string> PresentSuffixes(const Files& f) {
    std::vector<std::string> out;
    if (f.main) out.push_back("");
    if (f.wal) out.push_back("-wal");
    if (f.shm) out.push_back("-shm");
    return out;
}

// Journal files a failed open created where there were none: empty, ours, not evidence.
void RemoveCreatedSidecars(const std::string& path, const Files& before) {
    std::error_code ec;
    if (!before.wal) fs::remove(path + "-wal", ec);
    if (!before.shm) fs::remove(path + "-shm", ec);
}

// A temporary directory for checking copies of the store, removed with it.
struct Scratch {
    std::string dir;
    Scratch() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "zapper-prefs-check-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string file() const { return dir + "/" + kFileName; }
    bool Copy(const std::string& from, const std::string& to) const {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        return !ec;
    }
    void Clear() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file() + suffix, ec);
    }
};

// A WAL file holds a 32-byte header and whole frames of 24 bytes + one page; anything else was cut.
bool JournalCutShort(const std::string& walPath, uintmax_t size) {
    if (size < 32) return true;
    unsigned char header[32];
    std::ifstream in(walPath, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return true;
    uint32_t pageSize =
        uint32_t(header[8]) << 24 | uint32_t(header[9]) << 16 | uint32_t(header[10]) << 8 | header[11];
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return true;
    return (size - 32) % (pageSize + 24) != 0;
}

struct JournalVerdict {
    // Rebuilt: the file alone is damaged but replaying its journal gives an intact store of ours.
    enum Kind { Belongs, Rebuilt, Foreign, MainDamaged, MainNewer, Unchecked } kind = Unchecked;
    std::string reason;
};

// SQLite would replay any journal found beside the file, whoever wrote it. The pair is tried on copies
// first: the database alone, then with its journal; the journal belongs when the replayed store is
// intact and carries the same store name.
JournalVerdict CheckJournal(const std::string& path) {
    Scratch scratch;
    if (scratch.dir.empty() || !scratch.Copy(path, scratch.file())) return {JournalVerdict::Unchecked, {}};
    SqliteStore probe;
    SqliteStore::OpenResult alone = probe.Open(scratch.file(), false);
    if (alone.status == OpenStatus::Newer) return {JournalVerdict::MainNewer, alone.reason};
    if (alone.status == OpenStatus::Unavailable) return {JournalVerdict::Unchecked, {}};
    const std::string id = probe.storeId();
    probe.Close();

    scratch.Clear();
    if (!scratch.Copy(path, scratch.file()) || !scratch.Copy(path + "-wal", scratch.file() + "-wal"))
        return {JournalVerdict::Unchecked, {}};
    SqliteStore::OpenResult r = probe.Open(scratch.file(), false);
    if (r.status == OpenStatus::Unavailable) return {JournalVerdict::Unchecked, {}};
    if (alone.status == OpenStatus::Damaged) {
        // The journal may hold every page the damage took: then it is the player's progress.
        if (r.status == OpenStatus::Ok && !probe.storeId().empty())
            return {JournalVerdict::Rebuilt, alone.reason};
        return {JournalVerdict::MainDamaged, alone.reason};
    }
    if (r.status != OpenStatus::Ok) return {JournalVerdict::Foreign, "replayed, it gives " + r.reason};
    if (probe.storeId() != id)
        return {JournalVerdict::Foreign, id.empty() || probe.storeId().empty()
                                             ? "it does not carry the store's name"
                                             : "it was written by another store"};
    return {JournalVerdict::Belongs, {}};
}

// The values of a store that cannot be written here (a read-only directory), read from a copy.
std::map<std::string, Value> ReadCopyUnchecked(const std::string& path, const Files& f) {
    std::map<std::string, Value> out;
    Scratch scratch;
    if (scratch.dir.empty() || !scratch.Copy(path, scratch.file())) return out;
    if (f.wal && f.walSize > 0) scratch.Copy(path + "-wal", scratch.file() + "-wal");
    SqliteStore probe;
    if (probe.Open(scratch.file(), false).status != OpenStatus::Ok) return out;
    for (auto& [key, value] : probe.List())
        out.emplace(std::move(key), std::move(value));
    return out;
}

// The same, marked as read from the file, so a value of the wrong type is reported when read.
void ReadCopy(PrefsState& s, const std::string& path, const Files& f) {
    s.values = ReadCopyUnchecked(path, f);
    for (const auto& [key, value] : s.values)
        s.fromFile.insert(key);
}

void UseMemory(PrefsState& s, const std::string& reason) {
    s.persistent = false;
    s.path.clear();
    s.memoryReason = reason + ": preferences are kept in memory and lost at exit";
}

// The folder cannot take the store: said now, with what to do, and again at exit if anything changed.
void UseMemoryCannotSave(PrefsState& s, const std::string& raw, const std::string& extra = "") {
    const std::string why = CannotSave(s.folder, raw);
    Log::Error("[PREFS] " + why + "; preferences are kept in memory and lost at exit" + extra);
    s.persistent = false;
    s.path.clear();
    s.memoryReason = why;
}

void UseStore(PrefsState& s, const std::string& path) {
    s.persistent = true;
    s.path = path;
    s.store.SetBusyTimeout(0);  // a locked store makes a commit wait for the next frame, not block
    std::vector<SqliteStore::Unreadable> unreadable;
    for (auto& [key, value] : s.store.List(&unreadable)) {
        s.fromFile.insert(key);
        s.values.emplace(std::move(key), std::move(value));
    }
    for (const SqliteStore::Unreadable& u : unreadable)
        ReportUnusable(s, u.key, u.what, "it reads as absent");
}

// Moves every file of the store aside and starts a fresh one; false when even that fails (memory).
bool StartFresh(PrefsState& s, const std::string& path, const Files& f, const std::string& reason) {
    std::string error;
    std::string aside = MoveAside(path, PresentSuffixes(f), error);
    if (aside.empty()) {
        Log::Error("[PREFS] damaged preference file " + path + " (" + reason + ") cannot be moved aside (" +
                   error + "): preferences are kept in memory and lost at exit");
        UseMemory(s, "the damaged file " + path + " cannot be moved aside");
        return false;
    }
    Log::Error("[PREFS] damaged preference file " + path + " (" + reason + ") moved to " + aside +
               (f.wal ? " with its journal" : "") + "; starting with empty preferences");
    SqliteStore::OpenResult r = s.store.Open(path);
    if (r.status != OpenStatus::Ok) {
        UseMemoryCannotSave(s, "cannot create " + path + ": " + r.reason);
        return false;
    }
    UseStore(s, path);
    return true;
}

bool OpenFile(PrefsState& s, const std::string& path) {
    Files f = Survey(path);
    const bool journal = f.wal && f.walSize > 0;
    if (journal && f.mainSize == 0) {
        // SQLite would build a store from the journal's pages alone: whatever they hold, it is not a
        // store this program left, so the pair is kept for inspection.
        return StartFresh(
            s, path, f,
            f.main ? "the file is empty beside a journal of " + std::to_string(f.walSize) + " bytes"
                   : "a journal without its database");
    }
    if (journal) {
        JournalVerdict v = CheckJournal(path);
        if (v.kind == JournalVerdict::MainDamaged) return StartFresh(s, path, f, v.reason);
        if (v.kind == JournalVerdict::MainNewer) {
            Log::Error(
                "[PREFS] " + path + " was written by a newer version of the game (" + v.reason +
                "): it is left as it is, and this run's preferences are kept in memory and lost at exit");
            UseMemory(s, path + " was written by a newer version of the game");
            return false;
        }
        if (v.kind == JournalVerdict::Rebuilt) {
            std::string aside = AsideName(path);
            bool copied = true;
            for (const std::string& suffix : PresentSuffixes(f)) {
                std::error_code ec;
                fs::copy_file(path + suffix, aside + suffix, ec);
                copied = copied && !ec;
            }
            Log::Error(
                "[PREFS] damaged preference file " + path + " (" + v.reason +
                ") is whole again with its journal; " +
                (copied ? "the files as found are kept as " + aside : "they could not be copied aside"));
        }
        if (v.kind == JournalVerdict::Foreign) {
            std::string error;
            std::vector<std::string> suffixes{"-wal"};
            if (f.shm) suffixes.push_back("-shm");
            std::string aside = MoveAside(path, suffixes, error);
            if (aside.empty()) {
                Log::Error("[PREFS] the journal " + path + "-wal does not belong to its store (" + v.reason +
                           ") and cannot be moved aside (" + error +
                           "): preferences are kept in memory and lost at exit");
                UseMemory(s, "a foreign journal cannot be moved aside");
                ReadCopy(s, path, Files{});
                return false;
            }
            Log::Error("[PREFS] the journal " + path + "-wal does not belong to its store (" + v.reason +
                       "): moved to " + aside + "-wal, not replayed; the store's saved values are used");
            f = Survey(path);
        } else if (v.kind == JournalVerdict::Belongs && JournalCutShort(path + "-wal", f.walSize)) {
            std::string copy = AsideName(path) + "-wal";
            std::error_code ec;
            fs::copy_file(path + "-wal", copy, ec);
            Log::Error("[PREFS] the journal " + path + "-wal was cut short (" + std::to_string(f.walSize) +
                       " bytes): its complete transactions are used" +
                       (ec ? "" : "; the file as found is kept as " + copy));
        }
    }

    SqliteStore::OpenResult r = s.store.Open(path);
    if (r.status == OpenStatus::Ok) {
        UseStore(s, path);
        return true;
    }
    RemoveCreatedSidecars(path, f);
    if (r.status == OpenStatus::Damaged) return StartFresh(s, path, f, r.reason);
    if (r.status == OpenStatus::Newer) {
        Log::Error("[PREFS] " + path + " was written by a newer version of the game (" + r.reason +
                   "): it is left as it is, and this run's preferences are kept in memory and lost at exit");
        UseMemory(s, path + " was written by a newer version of the game");
        return false;
    }
    UseMemoryCannotSave(s, "cannot open " + path + ": " + r.reason,
                        f.main && f.mainSize > 0 ? "; the saved values are read" : "");
    if (f.main && f.mainSize > 0) ReadCopy(s, path, f);
    return false;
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
    s.retryIn = 0;
    bool saved = Flush();
    std::string error;
    if (saved && s.persistent && !s.store.Checkpoint(error))
        Log::Error("[PREFS] cannot save " + s.path + ": " + error);
    return saved;
}

int Prefs::UnsavedChanges() {
    return State().Unsaved();
}

std::string Prefs::SaveError() {
    PrefsState& s = State();
    if (!s.persistent && s.open) return s.memoryReason;
    return s.error;
}

int64_t Prefs::Commits() {
    return State().commits;
}

std::vector<PrefEntry> Prefs::AllEntries() {
    std::vector<PrefEntry> out;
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
        UseMemoryCannotSave(s, ec.message());
        return false;
    }
    return OpenFile(s, (fs::path(directory) / kFileName).string());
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
    OtherFolderHint() = std::string(hint);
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
