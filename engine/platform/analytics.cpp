#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/platform/trace.h"

namespace engine::Analytics {
namespace {

std::string g_file;
std::string g_failure;  // why the last write failed; "" while writes go through

// Appends `line` whole or not at all: a short write (a full disk) is cut back off, so the file never
// holds half a report for the next one to be glued to. A file that ends mid-line (a run killed while
// writing) gets the new line on a line of its own. Returns "" or why it failed.
std::string AppendWhole(const std::string& path, std::string line) {
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);  // write-only
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    off_t before = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
    if (before > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, before - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
    }
    std::string error;
    for (size_t done = 0; done < line.size();) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            if (before >= 0 && ::ftruncate(fd, before) != 0)
                error +=
                    "; the part written could not be removed (" + std::string(std::strerror(errno)) + ")";
            break;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

}  // namespace

void SetFile(const std::string& path) {
    g_file = path;
    g_failure.clear();
}

void Report(const std::string& event, Json fields) {
    if (!fields.is_object()) fields = Json::object();
    fields["event"] = event;
    Json traced = fields;
    fields["at"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string path = g_file.empty() ? Paths::UserStateDir() + "/analytics.jsonl" : g_file;
    std::string error = AppendWhole(path, fields.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
    if (error.empty()) {
        if (!g_failure.empty()) Log::Info("[ANALYTICS] " + path + " takes reports again");
        g_failure.clear();
    } else {
        if (g_failure.empty())
            Log::Error("[ANALYTICS] cannot write " + path + " (" + error +
                       "): this report and later ones are dropped until it can be written");
        g_failure = error;
        traced["saved"] = false;
        traced["error"] = error;
    }
    Trace::Record("report", std::move(traced));
}

}  // namespace engine::Analytics
