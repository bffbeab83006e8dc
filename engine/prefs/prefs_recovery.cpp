#include "engine/prefs/internal/prefs_recovery.h"

#include <stdlib.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/base/log.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using OpenStatus = SqliteStore::OpenStatus;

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

// A copy of the store as it is, taken once a run before a value the game cannot read is replaced by
// the next write of its key: the player's progress is never overwritten unseen. Returns what the
// message says about it.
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

}  // namespace

std::string Described(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return "the integer " + std::to_string(*i);
    if (std::holds_alternative<float>(v)) return "the number " + ToJson(v).dump();
    std::string text = std::get<std::string>(v);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return "the text " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ReportUnusable(PrefsState& s, const std::string& key, const std::string& what,
                    const std::string& effect) {
    std::string where = s.persistent ? " in " + s.path : " in the store";
    std::string kept = s.persistent ? KeepAside(s) : "the file is not written this run";
    Log::Error("[PREFS] " + Quoted(key) + where + " holds " + what + ": " + effect + "; " + kept);
}

void UseMemoryCannotSave(PrefsState& s, const std::string& raw, const std::string& extra) {
    const std::string why = CannotSave(s.folder, raw);
    Log::Error("[PREFS] " + why + "; preferences are kept in memory and lost at exit" + extra);
    s.persistent = false;
    s.path.clear();
    s.memoryReason = why;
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

}  // namespace engine::prefs
