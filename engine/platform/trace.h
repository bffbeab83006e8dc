// The trace: a record of what happened during a run, written by the engine and the game. Each event
// has a kind and its own fields, stamped with the frame and both clocks. Events go to a JSON-lines
// file (`--trace FILE`) and/or to an in-memory list that tests read. Main thread only.
//
// Kinds and their fields:
//   log     level ("info", "warning", "error"), text: every engine log line at info level and above
//   pref    key, value, commit: every preference change once committed (value null for a deleted
//           key; key and value null when every key was deleted); a change the store could not
//           keep is one event with "saved": false and "error" instead of "commit"
//   state   state: the game's state changes (recorded by the game)
//   present (no fields): a window's first presented frame, the end of the start-up
// Later kinds: sound, pause, haptic, ad, report, tap, press, refused (a scripted press no player could
// make: press, why), target, census (the bot, at each visit home), connection (online: the
// no-connection overlay hidden or shown), host (away: the window or browser tab went away or came
// back, and the world paused or resumed with it).
//
// A file line is one JSON object: {"frame":F,"time":T,"real":R,"kind":"K", ...the kind's fields}.
// A field named frame, time, real or kind is dropped: those four names belong to the stamp. An event
// recorded once the world has ended (the store's lines at exit) carries the stamp of its last frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace engine {

struct TraceEvent {
    int64_t frame = 0;  // Time::frameCount() when recorded
    double time = 0;    // game time, seconds
    double real = 0;    // real time since the world started, seconds
    std::string kind;
    Json fields = Json::object();

    // The event as its file line's object (stamp and fields together).
    Json ToJson() const;
    // One field, or null when the event has none of that name.
    const Json& operator[](std::string_view field) const;
};

namespace detail {
inline bool traceListening = false;  // a file is open or the in-memory list is enabled
}

class Trace {
public:
    // Whether anything listens. Record checks it first; a caller whose fields are costly to build can
    // check it before building them. A plain load: free when nothing listens.
    static bool Active() { return detail::traceListening; }

    // Records one event. `fields` should be an object; anything else is stored under "value".
    static void Record(std::string_view kind, Json fields = Json::object());

    // Writes every later event to `path` as one line, flushed line by line so a crash loses nothing
    // already recorded (a frame writes few events). Replaces a file already open. An unwritable path
    // is logged as an error and returns false.
    static bool OpenFile(const std::string& path);
    // Flushes and closes the file; no-op when none is open. False when a line could not be written
    // (the first failure is logged and stops the writing) or the close failed: FileError says why.
    static bool Close();
    // Why the last file opened lost lines or could not be opened (strerror text), or "" when every
    // line reached it.
    static const std::string& FileError();
    static bool IsFileOpen();

    // The in-memory list: off by default (a long run with a file open keeps nothing in memory).
    static void SetEnabled(bool on);
    static bool enabled();
    static const std::vector<TraceEvent>& Events();
    // Empties the list and forgets the last frame's stamp.
    static void Clear();

    // Queries over the in-memory list, in recording order.
    static int Count(std::string_view kind);
    static std::vector<TraceEvent> Find(std::string_view kind);
    // The value of `field` in every event of `kind` (null where an event lacks it): the sequence a
    // test compares, e.g. Values("state", "state") == {"Home", "Playing"}.
    static std::vector<Json> Values(std::string_view kind, std::string_view field);
    // The last event of `kind`, or null. Valid until the next Record or Clear.
    static const TraceEvent* Last(std::string_view kind);
};

// Enables the in-memory list with a clean slate while alive; restores the previous switch and clears
// the list on destruction. For tests.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<TraceEvent>& events() const { return Trace::Events(); }

private:
    bool wasEnabled_;
};

}  // namespace engine
