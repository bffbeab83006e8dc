// Fuzz target: a --script file read through the program's loading entry point, then every step run
// once in an empty world (no game: each step finds nothing to act on and must say so, not crash).
#include <algorithm>
#include <fstream>

#include "app/script_runner.h"
#include "engine/world/world.h"
#include "fuzz_support.h"

#ifdef FUZZ_PLANTED_DRAG_CRASH
namespace {

// The planted fault, of the kind a drag's playback could have: the frame where each drag's finger lifts,
// counted from the script's start, is marked in a table of the first minute's frames, a later lift on its
// last slot. The clamp is off by one, so a drag that lifts a minute or more after the start writes one
// past the table (the seeds' latest lift is at 59 s).
constexpr int kFramesPerSecond = 60;
constexpr int kTimelineFrames = 60 * kFramesPerSecond;
volatile float g_liftAt[kTimelineFrames];

void MarkDrag(const app::ScriptRunner::Step& step) {
    int lift = int(std::min(step.at + step.over, 1e6) * kFramesPerSecond);
    g_liftAt[std::min(lift, kTimelineFrames)] = step.dx;  // the planted fault: wants kTimelineFrames - 1
}

void PlantedDragCrash(const std::string& text) {
    engine::Json doc = engine::Json::parse(text, nullptr, false, true);
    if (!doc.is_array()) return;
    for (const engine::Json& json : doc) {
        app::ScriptRunner::Step step;
        std::string problem;
        if (app::ScriptRunner::ParseStep(json, 1, step, problem) &&
            step.action == app::ScriptRunner::Step::Action::Drag)
            MarkDrag(step);
    }
}

}  // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::InitOnce();
    static const std::string path = fuzz_support::TempFile("zapper-fuzz-script");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::World world;
    app::ScriptRunner script;
    if (!script.Load(path)) return 0;
#ifdef FUZZ_PLANTED_DRAG_CRASH
    PlantedDragCrash(fuzz_support::Text(data, size));
#endif
    for (double t = 0; t < 5 && script.BeforeFrame(1e9); t += 1)
        world.RunFrame(1.0 / 60);
    return 0;
}
