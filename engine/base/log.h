// The engine log: information, warning and error lines, written to standard error through spdlog and
// handed to every registered sink (the trace, test captures). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "debug", "info", "warning", "error"

namespace Log {
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Lines below this level are not printed (sinks still receive them). Default: Info.
void SetConsoleLevel(LogLevel level);

using SinkId = int;
using Sink = std::function<void(LogLevel, std::string_view)>;
SinkId AddSink(Sink sink);
void RemoveSink(SinkId id);
}  // namespace Log

// Collects every log line while alive; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Lines at `level` containing `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::SinkId id_;
};

}  // namespace engine
