#include "engine/prefs/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/trace.h"
#include "engine/prefs/sqlite_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs::SqliteStore;
using prefs::Value;

constexpr const char* kFileName = "prefs.sqlite";

struct PrefsState {
    SqliteStore store;
    bool open = false;
    bool persistent = false;
    std::string path;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

PrefsState& Opened() {
    PrefsState& s = State();
    if (!s.open) PlayerPrefs::Open(Paths::UserDataDir());
    return s;
}

// The float as its shortest decimal, so 0.3f reads 0.3 in traces and dumps rather than 0.30000001192...
Json FloatJson(float f) {
    if (!std::isfinite(f)) return Json(double(f));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return Json(double(f));
    return Json(std::strtod(std::string(buf, end).c_str(), nullptr));
}

Json ToJson(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return Json(*i);
    if (const float* f = std::get_if<float>(&v)) return FloatJson(*f);
    return Json(std::get<std::string>(v));
}

void TraceWrite(const Json& key, const Json& value) {
    if (Trace::Active()) Trace::Record("pref", Json{{"key", key}, {"value", value}});
}

std::string Quoted(std::string_view key) {
    std::string q;
    q.reserve(key.size() + 2);
    q.append(1, '"').append(key).append(1, '"');
    return q;
}

void Write(std::string_view key, const Value& v) {
    PrefsState& s = Opened();
    std::string error;
    if (!s.store.Put(key, v, error)) Log::Error("[PREFS] cannot store " + Quoted(key) + ": " + error);
    TraceWrite(std::string(key), ToJson(v));
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    std::optional<Value> v = Opened().store.Get(key);
    if (v)
        if (T* t = std::get_if<T>(&*v)) return std::move(*t);
    return defaultValue;
}

// A free name next to `path` for a damaged file: path.damaged-<unix time>, then -2, -3... on collisions.
std::string AsideName(const std::string& path) {
    std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames the database and its journal files; returns the new name, or "" with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A stale journal must not be replayed into the fresh file; it belongs with the damaged one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

void UseMemory(PrefsState& s) {
    SqliteStore::OpenResult r = s.store.Open(":memory:");
    s.open = r.status == SqliteStore::OpenStatus::Ok;
    s.persistent = false;
    s.path.clear();
    if (!s.open) Log::Error("[PREFS] cannot create an in-memory store: " + r.reason);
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

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Read(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Opened().store.Get(key).has_value();
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Write(key, Value(value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the table refuses: say so here rather than as an SQL error.
    if (std::isnan(value)) {
        Log::Error("[PREFS] cannot store NaN under " + Quoted(key) + "; the key keeps its value");
        return;
    }
    Write(key, Value(value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::string(value)));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = Opened();
    std::string error;
    if (!s.store.Delete(key, error)) Log::Error("[PREFS] cannot delete " + Quoted(key) + ": " + error);
    TraceWrite(std::string(key), nullptr);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = Opened();
    std::string error;
    if (!s.store.DeleteAll(error)) Log::Error("[PREFS] cannot delete every key: " + error);
    TraceWrite(nullptr, nullptr);
}

void PlayerPrefs::Save() {
    PrefsState& s = Opened();
    std::string error;
    if (!s.store.Checkpoint(error)) Log::Error("[PREFS] cannot save " + s.path + ": " + error);
}

std::vector<PrefEntry> PlayerPrefs::AllEntries() {
    std::vector<PrefEntry> out;
    for (auto& [key, value] : Opened().store.List())
        out.push_back({key, PrefType(value.index()), ToJson(value)});
    return out;
}

bool PlayerPrefs::Open(const std::string& directory) {
    Close();
    PrefsState& s = State();
    s.open = true;  // whatever happens below, a store (file or memory) is in use: no second attempt

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (!ec && !fs::is_directory(directory, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Log::Error("[PREFS] cannot use the directory " + directory + " (" + ec.message() +
                   "): preferences are kept in memory and lost at exit");
        UseMemory(s);
        return false;
    }

    const std::string path = (fs::path(directory) / kFileName).string();
    SqliteStore::OpenResult r = s.store.Open(path);
    if (r.status == SqliteStore::OpenStatus::Damaged) {
        std::string error;
        std::string aside = MoveAside(path, error);
        if (aside.empty()) {
            Log::Error("[PREFS] damaged preference file " + path + " (" + r.reason +
                       ") cannot be moved aside (" + error +
                       "): preferences are kept in memory and lost at exit");
            UseMemory(s);
            return false;
        }
        Log::Error("[PREFS] damaged preference file " + path + " (" + r.reason + ") moved to " + aside +
                   "; starting with empty preferences");
        r = s.store.Open(path);
    }
    if (r.status != SqliteStore::OpenStatus::Ok) {
        Log::Error("[PREFS] cannot open " + path + " (" + r.reason +
                   "): preferences are kept in memory and lost at exit");
        UseMemory(s);
        return false;
    }
    s.persistent = true;
    s.path = path;
    return true;
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    s.store.Close();
    s.open = false;
    s.persistent = false;
    s.path.clear();
}

bool PlayerPrefs::IsOpen() {
    return State().open;
}
bool PlayerPrefs::IsPersistent() {
    return State().persistent;
}
std::string PlayerPrefs::FilePath() {
    return State().path;
}

}  // namespace engine
