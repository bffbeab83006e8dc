// zapper: aim the remote, zap the robots. Parses the command line and hands over to app::Run.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/options.h"
#include "engine/window/window.h"

int main(int argc, char** argv) {
    app::Options o;
    CLI::App cli{"Zapper: a one-finger 3D game. Drag to aim the TV remote; press its buttons to zap robots."};
    cli.add_flag("--headless", o.headless, "run without a window or audio device, with fixed 1/60 s frames");
    cli.add_option("--frames", o.frames, "run N frames, then quit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed of the random generator (reproducible runs)");
    cli.add_option("--data-dir", o.dataDir, "folder for saves and settings (default $XDG_DATA_HOME/zapper)");
    cli.add_option("--resources", o.resourcesDir,
                   "content root (default Src/Resources here, else the program's own)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--trace", o.traceFile, "write what happens as JSON lines to FILE");
    cli.add_option("--script", o.scriptFile, "play the timed input steps of a JSON FILE")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump", o.dumpFile, "write a JSON snapshot of the game to FILE at exit");
    cli.add_option("--screenshot", o.screenshotFile,
                   "render the last frame (see --frames) to a PNG FILE and quit");
    cli.add_option("--ads", o.adsMode, "advert behaviour: watch, skip, none, fail, instant")
        ->check(CLI::IsMember({"watch", "skip", "none", "fail", "instant"}));
    cli.add_option("--autoplay", o.autoplayLevels, "let the bot play N levels, then quit")
        ->check(CLI::NonNegativeNumber);
    std::string size;
    cli.add_option("--size", size, "window or screen size WxH in pixels (default 540x1170)");
    cli.add_flag("--check-content", o.checkContent,
                 "load every template, scene, sprite and clip; report problems");
    cli.add_flag("--reset-progress", o.resetProgress, "erase saved progress and settings before starting");
    cli.add_flag("--unlock-all", o.unlockAll, "own every remote button for this run (not saved)");
    cli.add_option(
        "--map", o.map,
        "play this map (Maps/Map7, MapsBoss/MapBoss2) with the buttons a player owns when it first "
        "comes up, for level design and tests (nothing of it is saved but progress)");
    cli.add_flag("--no-teaching", o.noTeaching, "skip the teaching of new players (the bot never sees it)");
    cli.add_flag("--dev-keys", o.devKeys, "development keys: J rockets, H punch, G explosion on every robot");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "zapper: %s\nRun `zapper --help` for the options.\n", e.what());
        return 2;
    }
    if (!size.empty() && !engine::ParseWindowSize(size, o.width, o.height)) {
        std::fprintf(stderr, "zapper: --size wants WIDTHxHEIGHT, e.g. 540x1170 (got '%s')\n", size.c_str());
        return 2;
    }
    return app::Run(o);
}
