#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/input/screen.h"

namespace fuzz_support {
namespace {

// Paths made by TempFile and TempFolder, removed at exit.
std::vector<std::string>& Made() {
    static std::vector<std::string> made;
    return made;
}

void RemoveMade() {
    for (const std::string& path : Made()) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
}

std::string Keep(std::string path) {
    std::vector<std::string>& made = Made();  // built before the removal is registered, so it outlives it
    static const bool registered = std::atexit(RemoveMade) == 0;
    (void)registered;
    made.push_back(path);
    return path;
}

}  // namespace

void InitOnce() {
    static const bool done = [] {
        engine::Paths::SetResourcesDir(ZAPPER_SOURCE_DIR "/Src/Resources");
        // Above every level: sinks still see the lines, the console prints none of them.
        engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
        engine::AudioSystem::SetHeadless(true);
        engine::Screen::SetSize(540, 1170);
        return true;
    }();
    (void)done;
}

std::string TempFile(const std::string& stem) {
    std::string name = "/tmp/" + stem + "-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return {};
    close(fd);
    return Keep(name);
}

std::string TempFolder(const std::string& stem) {
    std::string name = "/tmp/" + stem + "-XXXXXX";
    if (!mkdtemp(name.data())) return {};
    return Keep(name);
}

}  // namespace fuzz_support
