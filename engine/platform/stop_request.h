// StopRequests: Ctrl+C or a polite kill (SIGINT, SIGTERM) asks the run to stop; the program's loop looks
// at requested() between frames and ends the run like closing the window (quit hooks run, saves are
// flushed). One lives for the run.
//
// A frame that does not end (a content loop, a huge build) would make the run deaf to the request, so
// on the desktop a watchdog thread ends the process if the run has not finished kGrace after the
// signal, with a message and status 128 + the signal. The store commits a frame's changes at its end and
// the trace flushes each line, so leaving without the quit hooks drops only the changes of the frame
// that did not end: nothing the trace acknowledged as saved is lost. The web has neither signals nor
// threads: there nothing asks the run to stop.
#pragma once

#include <chrono>
#include <memory>

namespace engine {

class StopRequests {
public:
    static constexpr auto kGrace = std::chrono::seconds(3);

    StopRequests();  // catches the signals and starts the watchdog
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // True once a stop was asked for.
    static bool requested();

private:
    struct Watchdog;
    std::unique_ptr<Watchdog> watchdog_;
};

}  // namespace engine
