#include "engine/platform/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/world/world.h"

namespace engine {
namespace {

struct TraceState {
    bool memoryEnabled = false;
    std::vector<TraceEvent> events;
    std::FILE* file = nullptr;
    std::string filePath;
    std::string fileError;  // why the open file stopped taking lines; empty while it takes them
    Log::SinkId logSink = 0;
    bool recording = false;  // guards against an event recorded while one is being recorded
    std::string line;        // reused between events
    TraceEvent lastFrame;    // the stamp of the last frame a world ran, for events after it ended
};

// Built at first use, so it is ready even for code that runs before main.
TraceState& State() {
    static TraceState state;
    return state;
}

// Bad UTF-8 is replaced instead of throwing: a log line or a key may carry any bytes.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A field with one of these names would put the same key twice into a file line.
bool IsStampName(const std::string& name) {
    return name == "frame" || name == "time" || name == "real" || name == "kind";
}

void WriteLine(TraceState& s, const TraceEvent& e) {
    // Written by hand rather than dumped from one object so the stamp leads every line in a fixed
    // order (nlohmann's objects sort their keys).
    std::string& out = s.line;
    out.clear();
    out += "{\"frame\":";
    out += std::to_string(e.frame);
    out += ",\"time\":";
    out += Dump(e.time);
    out += ",\"real\":";
    out += Dump(e.real);
    out += ",\"kind\":";
    out += Dump(e.kind);
    for (auto it = e.fields.begin(); it != e.fields.end(); ++it) {
        out += ',';
        out += Dump(it.key());
        out += ':';
        out += Dump(it.value());
    }
    out += "}\n";
    // fileError doubles as the stop switch: once set, lines are still built but dropped until
    // OpenFile clears it.
    if (!s.fileError.empty()) return;
    if (std::fwrite(out.data(), 1, out.size(), s.file) != out.size() || std::fflush(s.file) != 0) {
        // A full disk or a vanished device: say so once, then stop writing; Close reports it again.
        s.fileError = std::strerror(errno);
        // This error reaches the log sink and so Record again; the recording flag, still set,
        // drops it there instead of recursing.
        Log::Error("[TRACE] cannot write the trace file " + s.filePath + ": " + s.fileError +
                   "; later events are lost");
    }
}

// The log sink lives exactly while something listens, so an idle trace costs the log nothing.
void UpdateListening(TraceState& s) {
    // Call this after each change to memoryEnabled or file. A logSink of 0 means no sink is
    // installed, which keeps a second call from adding another.
    bool listening = s.memoryEnabled || s.file != nullptr;
    detail::traceListening = listening;
    if (listening && s.logSink == 0) {
        s.logSink = Log::AddSink([](LogLevel level, std::string_view text) {
            if (level < LogLevel::Info) return;
            Trace::Record("log", Json{{"level", LogLevelName(level)}, {"text", std::string(text)}});
        });
    } else if (!listening && s.logSink != 0) {
        Log::RemoveSink(s.logSink);
        s.logSink = 0;
    }
}

}  // namespace

Json TraceEvent::ToJson() const {
    Json j = fields;
    // The stamp is assigned last, so it wins over a field of the same name.
    j["frame"] = frame;
    j["time"] = time;
    j["real"] = real;
    j["kind"] = kind;
    return j;
}

const Json& TraceEvent::operator[](std::string_view field) const {
    // One shared null serves every missing field, so a missing field and one stored as null look
    // the same.
    static const Json null;
    auto it = fields.find(field);
    return it == fields.end() ? null : *it;
}

void Trace::Record(std::string_view kind, Json fields) {
    if (!Active()) return;
    TraceState& s = State();
    if (s.recording) return;
    s.recording = true;

    TraceEvent e;
    if (const TimeState* t = CurrentTimeState()) {
        e.frame = t->frameCount;
        e.time = t->inFixedStep ? t->fixedTime : t->time;
        e.real = t->unscaledTime;
    } else {
        // After the world (what the store writes at exit): the run's last frame, not frame 0.
        e.frame = s.lastFrame.frame;
        e.time = s.lastFrame.time;
        e.real = s.lastFrame.real;
    }
    e.kind = std::string(kind);
    if (fields.is_object()) {
        e.fields = std::move(fields);
        for (auto it = e.fields.begin(); it != e.fields.end();) {
            if (IsStampName(it.key()))
                it = e.fields.erase(it);
            else
                ++it;
        }
    } else if (!fields.is_null()) {
        e.fields["value"] = std::move(fields);
    }

    if (s.file) WriteLine(s, e);
    if (s.memoryEnabled) s.events.push_back(std::move(e));
    s.recording = false;
}

[[maybe_unused]] const bool remembersTheLastFrame = World::AtEndOfEveryFrame([] {
    if (!Trace::Active()) return;
    if (const TimeState* t = CurrentTimeState()) {
        TraceEvent& last = State().lastFrame;
        last.frame = t->frameCount;
        last.time = t->time;
        last.real = t->unscaledTime;
    }
});

bool Trace::OpenFile(const std::string& path) {
    Close();
    TraceState& s = State();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        s.fileError = std::strerror(errno);
        Log::Error("[TRACE] cannot write the trace file " + path + ": " + s.fileError);
        return false;
    }
    s.file = f;
    s.filePath = path;
    s.lastFrame = {};
    s.fileError.clear();
    UpdateListening(s);
    return true;
}

bool Trace::Close() {
    TraceState& s = State();
    if (!s.file) return true;
    std::FILE* f = s.file;
    // Cleared before fclose, so an error logged below is not written to the file being closed.
    s.file = nullptr;
    UpdateListening(s);
    if (std::fclose(f) != 0 && s.fileError.empty()) {
        s.fileError = std::strerror(errno);
        Log::Error("[TRACE] error while closing the trace file " + s.filePath + ": " + s.fileError);
    }
    s.filePath.clear();
    // Also false when an earlier write failed. The error text stays until the next successful
    // OpenFile, though a second Close returns true because no file is open.
    return s.fileError.empty();
}

const std::string& Trace::FileError() {
    return State().fileError;
}

bool Trace::IsFileOpen() {
    return State().file != nullptr;
}

void Trace::SetEnabled(bool on) {
    TraceState& s = State();
    // Switching off keeps the events already recorded; only Clear drops them.
    s.memoryEnabled = on;
    UpdateListening(s);
}

bool Trace::enabled() {
    return State().memoryEnabled;
}

const std::vector<TraceEvent>& Trace::Events() {
    return State().events;
}

void Trace::Clear() {
    State().events.clear();
    State().lastFrame = {};
}

int Trace::Count(std::string_view kind) {
    const auto& v = State().events;
    return int(std::count_if(v.begin(), v.end(), [&](const TraceEvent& e) { return e.kind == kind; }));
}

std::vector<TraceEvent> Trace::Find(std::string_view kind) {
    std::vector<TraceEvent> out;
    for (const TraceEvent& e : State().events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<Json> Trace::Values(std::string_view kind, std::string_view field) {
    std::vector<Json> out;
    for (const TraceEvent& e : State().events)
        if (e.kind == kind) out.push_back(e[field]);
    return out;
}

const TraceEvent* Trace::Last(std::string_view kind) {
    const auto& v = State().events;
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

// The previous switch is read before it is turned on. A capture nested in another empties the
// outer one's events, at its start and again at its end.
TraceCapture::TraceCapture() : wasEnabled_(Trace::enabled()) {
    Trace::Clear();
    Trace::SetEnabled(true);
}

TraceCapture::~TraceCapture() {
    Trace::SetEnabled(wasEnabled_);
    Trace::Clear();
}

}  // namespace engine
