#include "engine/window/main_loop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <chrono>
#include <thread>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

namespace {

void RunBrowserFrame(void* state) {
    auto* loop = static_cast<FrameLoop*>(state);
    if (loop->RunOneFrame()) return;
    emscripten_cancel_main_loop();
    int status = loop->Finish();
    delete loop;
    emscripten_force_exit(status);
}

}  // namespace

int RunMainLoop(std::unique_ptr<FrameLoop> loop, const MainLoopDef& def) {
    // Frames nothing paces (headless, under node) run back to back: handed out by the host's timer
    // they would take real time.
    if (!def.paced) {
        while (loop->RunOneFrame()) {
        }
        return loop->Finish();
    }
    // The browser paces frames to the display; main returns and the loop goes on without it.
    emscripten_set_main_loop_arg(RunBrowserFrame, loop.release(), 0, false);
    return 0;
}

#else

int RunMainLoop(std::unique_ptr<FrameLoop> loop, const MainLoopDef& def) {
    const auto frameTime = std::chrono::microseconds(16000);
    for (;;) {
        auto start = std::chrono::steady_clock::now();
        if (!loop->RunOneFrame()) break;
        if (!def.paced) continue;
        // Vsync paces most displays; where it does not (offscreen, some X servers) keep to about 60
        // frames a second instead of spinning.
        auto spent = std::chrono::steady_clock::now() - start;
        if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
    }
    return loop->Finish();
}

#endif

}  // namespace engine
