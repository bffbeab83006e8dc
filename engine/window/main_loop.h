// RunMainLoop: the program's frames, one call per frame, on every platform. A browser hands out frames
// one at a time and cannot run a blocking loop, so the loop's state lives in a FrameLoop the main loop
// owns: it outlives the function that starts the loop, and Finish runs once, after the last frame.
//
//     class MyRun : public engine::FrameLoop { ... };
//     return engine::RunMainLoop(std::make_unique<MyRun>(...), {.paced = windowed});
//
// The desktop calls the frames from a loop of its own and returns Finish's status. Where the host
// drives the frames (the web), RunMainLoop returns at once and the process exits with Finish's status
// once the last frame has run.
#pragma once

#include <memory>

namespace engine {

class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Runs exactly one frame; false when there is none to run (the run is over).
    virtual bool RunOneFrame() = 0;
    // After the last frame: the run's exit status.
    virtual int Finish() = 0;
};

struct MainLoopDef {
    // Keep to about 60 frames a second where nothing else paces them (vsync absent or ignored);
    // false runs frames back to back (headless runs).
    bool paced = false;
};

int RunMainLoop(std::unique_ptr<FrameLoop> loop, const MainLoopDef& def);

}  // namespace engine
