// zapper: aim the remote, zap the robots. Parses the command line and hands over to app::Run.
#include <cstdio>

#include "app/options.h"
#include "engine/platform/command_line.h"
#include "engine/window/window.h"

int main(int argc, char** argv) {
    app::Options o;
    // The calls below tie each option to a field of `o`, which already holds its default; the
    // user's values are there only after Parse, so nothing may act on `o` before it.
    engine::CommandLine cli(
        "zapper",
        "Zapper: a one-finger 3D game. Drag to aim the TV remote; press its buttons to zap robots.");
    cli.Version("zapper " ZAPPER_VERSION);
    cli.Flag("--headless", o.headless, "run without a window or audio device, with fixed 1/60 s frames");
    // Kept as an optional so that 0 differs from not given: `--frames 0` stops before the first
    // frame, while a headless run with no limit, script or bot takes 600 frames.
    cli.Option("--frames", o.frames, "run N frames, then quit").NonNegative();
    cli.Option("--seed", o.seed, "seed of the random generator (reproducible runs)");
    cli.Option("--data-dir", o.dataDir, "folder for saves and settings (default $XDG_DATA_HOME/zapper)");
    cli.Option("--resources", o.resourcesDir,
               "content root (default Src/Resources here, else the program's own)")
        .ExistingFolder();
    cli.Option("--trace", o.traceFile, "write what happens as JSON lines to FILE");
    cli.Option("--script", o.scriptFile, "play the timed input steps of a JSON FILE").ExistingFile();
    cli.Option("--dump", o.dumpFile, "write a JSON snapshot of the game to FILE at exit");
    // Without --frames the picture is taken at frame 60.
    cli.Option("--screenshot", o.screenshotFile,
               "render the last frame (see --frames) to a PNG FILE and quit");
    cli.Option("--ads", o.adsMode, "advert behaviour: watch, skip, none, fail, instant")
        .OneOf({"watch", "skip", "none", "fail", "instant"});
    cli.Option("--autoplay", o.autoplayLevels, "let the bot play N levels, then quit").NonNegative();
    // Taken as text first, because one argument fills two fields, `o.width` and `o.height`.
    std::string size;
    cli.Option("--size", size, "window or screen size WxH in pixels (default 540x1170)");
    // Run returns right after this check, before it opens the saves, so --reset-progress erases
    // nothing when both are given.
    cli.Flag("--check-content", o.checkContent,
             "load every template, scene, sprite and clip; report problems");
    cli.Flag("--reset-progress", o.resetProgress, "erase saved progress and settings before starting");
    cli.Flag("--unlock-all", o.unlockAll, "own every remote button for this run (not saved)");
    cli.Option("--map", o.map,
               "play this map (Maps/Map7, MapsBoss/MapBoss2) with the buttons a player owns when it first "
               "comes up, for level design and tests (nothing of it is saved but progress)");
    cli.Flag("--no-teaching", o.noTeaching, "skip the teaching of new players (the bot never sees it)");
    cli.Flag("--dev-keys", o.devKeys, "development keys: J rockets, H punch, G explosion on every robot");
    cli.Flag("--gles", o.gles,
             "draw through OpenGL ES 3.0, as phones and the browser do, instead of OpenGL 3.3 core "
             "(windows and screenshots)");

    // Parse can end the program by itself, and then its exit code is passed on and the game is not
    // started.
    if (engine::CommandLineOutcome parsed = cli.Parse(argc, argv); !parsed.goOn) return parsed.exitCode;
    // An empty `size` means the option was not used, so the 540x1170 defaults in Options stand.
    if (!size.empty() && !engine::ParseWindowSize(size, o.width, o.height)) {
        std::fprintf(stderr, "zapper: --size wants WIDTHxHEIGHT, e.g. 540x1170 (got '%s')\n", size.c_str());
        return engine::kCommandLineError;
    }
    return app::Run(o);
}
