#include "engine/prefs/internal/prefs_state.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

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

// Below this much free space a failed write is put down to a full disk: SQLite reports some of those as
// I/O errors, and a journal page or two may still fit.
constexpr uintmax_t kNearlyFullBytes = 1 << 20;

}  // namespace

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string& OtherFolderHint() {
    static std::string hint = "choose another data folder";
    return hint;
}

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

Json ToJson(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return Json(*i);
    if (const float* f = std::get_if<float>(&v)) return FloatJson(*f);
    return Json(std::get<std::string>(v));
}

std::string Quoted(std::string_view key) {
    std::string q;
    q.reserve(key.size() + 2);
    q.append(1, '"').append(key).append(1, '"');
    return q;
}

}  // namespace engine::prefs
