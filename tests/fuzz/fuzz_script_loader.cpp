// Fuzz target: a --script file read through the program's loading entry point, then every step run
// once in an empty world (no game: each step finds nothing to act on and must say so, not crash).
#include <fstream>

#include "app/script_runner.h"
#include "engine/world/world.h"
#include "fuzz_support.h"

#ifdef FUZZ_PLANTED_DRAG_CRASH
namespace {

// The planted fault: a step the loader accepts, a leftward drag spread over more than a minute, writes
// through a null pointer.
void PlantedDragCrash(const std::string& text) {
    engine::Json doc = engine::Json::parse(text, nullptr, false, true);
    if (!doc.is_array()) return;
    for (const engine::Json& json : doc) {
        app::ScriptRunner::Step step;
        std::string problem;
        if (app::ScriptRunner::ParseStep(json, 1, step, problem) &&
            step.action == app::ScriptRunner::Step::Action::Drag && step.dx < 0 && step.over > 60)
            *static_cast<volatile int*>(nullptr) = 1;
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
