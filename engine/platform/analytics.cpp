#include "engine/platform/analytics.h"

#include <chrono>
#include <fstream>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/platform/trace.h"

namespace engine::Analytics {
namespace {
std::string g_file;
}

void SetFile(const std::string& path) {
    g_file = path;
}

void Report(const std::string& event, Json fields) {
    if (!fields.is_object()) fields = Json::object();
    fields["event"] = event;
    Trace::Record("report", fields);
    fields["at"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string path = g_file.empty() ? Paths::UserStateDir() + "/analytics.jsonl" : g_file;
    std::ofstream out(path, std::ios::app);
    if (!out) {
        Log::Error("[ANALYTICS] cannot write " + path);
        return;
    }
    out << fields.dump() << '\n';
}

}  // namespace engine::Analytics
