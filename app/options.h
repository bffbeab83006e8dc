// The program's command line, parsed once in main() with engine::CommandLine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<int> frames;  // run this many frames, then quit
    uint32_t seed = 1;
    std::string dataDir;       // empty: $XDG_DATA_HOME/zapper
    std::string resourcesDir;  // empty: Src/Resources
    std::string traceFile;
    std::string scriptFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string adsMode = "watch";
    int autoplayLevels = 0;  // the bot plays this many levels, then the run ends
    int width = 540;
    int height = 1170;
    bool checkContent = false;
    bool resetProgress = false;
    bool unlockAll = false;
    std::string map;  // every level builds this template, with the buttons owned when it first comes up
    // No teaching of new players (the first-level lesson, the new-button hints); also under --autoplay.
    bool noTeaching = false;
    bool devKeys = false;  // keys J, H, G act on every robot
    bool gles = false;     // draw through OpenGL ES 3.0 (as phones and the web do) instead of 3.3 core
};

// An output the run was asked for (trace, dump, screenshot) could not be written whole: the message
// names the file and the reason.
constexpr int kExitOutputFailed = 1;

// Runs the program; returns the exit status (0 success, 1 an output not written, 2 bad arguments or
// content errors, 3 progress or settings that could not be saved).
int Run(const Options& options);

}  // namespace app
