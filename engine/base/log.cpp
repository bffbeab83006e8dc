/*
 * Sends each line to the console if it reaches the console level, and to every registered sink
 * whatever its level. The console logger and the sink list live in one static state shared by all
 * the functions. LogCapture is a sink tied to an object's lifetime: its constructor registers it,
 * and its destructor removes it by id.
 */
#include "engine/base/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    Log::SinkId nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        console = spdlog::stderr_color_st("zapper");
        console->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        // Lets everything through here, so consoleLevel is the one filter.
        console->set_level(spdlog::level::trace);
    }
};

// Built on the first call, so logging also works from other files' static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enum.
    return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", text);
    // A sink may add or remove sinks while it runs: walk a copy.
    if (s.sinks.empty()) return;
    // A sink removed during the walk still receives this line, and one added during it starts with
    // the next.
    std::vector<SinkEntry> snapshot = s.sinks;
    for (auto& e : snapshot)
        e.sink(level, text);
}

void Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

SinkId AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up and are not handed out again on removal, so a stale id cannot remove a newer
    // sink.
    SinkId id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(SinkId id) {
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const SinkEntry& e) { return e.id == id; }), v.end());
}

}  // namespace Log

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at its address until the destructor unregisters
    // it.
    id_ = Log::AddSink([this](LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        // An empty fragment is found in any text, so the default counts every line of the level.
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
