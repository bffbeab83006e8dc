// zapper: the program. For now the engine's demo loop; the game arrives with later work.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/platform/log.h"
#include "engine/world/world.h"

int main(int argc, char** argv) {
    CLI::App app{"Zapper - aim the remote, zap the robots"};
    int frames = 60;
    bool headless = false;
    app.add_flag("--headless", headless, "run without a window, with fixed 1/60 s frames");
    app.add_option("--frames", frames, "number of frames to run, then exit")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    engine::World world;
    for (int i = 0; i < frames; ++i) world.RunFrame(1.0 / 60.0);
    std::printf("Zapper: the engine ran %d frames. There is no game yet.\n", frames);
    return 0;
}
