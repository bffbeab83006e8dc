/*
 * Turns SIGINT and SIGTERM into a flag that the program polls, and forces an exit if the run
 * outlasts the grace period. The handler only sets globals; the watchdog thread polls them every
 * 50 ms until its destructor sets done and joins it.
 */
#include "engine/platform/stop_request.h"

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

struct StopRequests::Watchdog {};

StopRequests::StopRequests() = default;
StopRequests::~StopRequests() = default;
bool StopRequests::requested() {
    return false;
}

#else

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) {
    // Stored before the flag, so whoever sees the request finds the signal's number in place.
    g_stopSignal = signal;
    g_stopRequested = 1;
}

}  // namespace

struct StopRequests::Watchdog {
    Watchdog() : thread([this] { Watch(); }) {}  // the watching runs on its own thread
    ~Watchdog() {
        done = true;
        thread.join();
    }

    void Watch() {
        std::optional<std::chrono::steady_clock::time_point> since;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!g_stopRequested) continue;
            auto now = std::chrono::steady_clock::now();
            if (!since) since = now;
            // done is checked again because the run may have ended during the sleep.
            if (now - *since < kGrace || done) continue;
            static const char message[] =
                "zapper: stopped by a signal while a frame did not end; leaving without the quit hooks\n";
            ssize_t ignored = ::write(2, message, sizeof message - 1);
            (void)ignored;
            // SIGINT is 2, so Ctrl+C gives 130. _Exit skips destructors and atexit handlers, which
            // could wait on the stuck frame.
            std::_Exit(128 + int(g_stopSignal));
        }
    }

    // Declared before thread so that it is initialised before Watch starts reading it.
    std::atomic<bool> done{false};
    std::thread thread;
};

StopRequests::StopRequests() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    watchdog_ = std::make_unique<Watchdog>();
}

StopRequests::~StopRequests() = default;

bool StopRequests::requested() {
    return g_stopRequested != 0;
}

#endif

}  // namespace engine
