#include "engine/platform/sound_output.h"

#if !defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

bool NoSoundOutputAtAll() {
    return false;  // the page's audio context; /proc is empty there
}

#else

bool NoSoundOutputAtAll() {
    if (std::getenv("SDL_AUDIODRIVER")) return false;  // the user chose: let SDL try
    // No /proc/asound at all: the kernel has no sound support, so there is no card either.
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::error_code ec;
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + socket, ec)) return false;
    }
    return true;
}

#endif

}  // namespace engine
