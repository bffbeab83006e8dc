#include "fuzz_support.h"

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/input/screen.h"

namespace fuzz_support {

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

}  // namespace fuzz_support
