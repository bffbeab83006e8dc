// The main of every test program: a headless environment (no X server, no sound card needed), then
// GoogleTest. Set here because ctest's per-test environment keeps only one variable through discovery.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/paths.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef ZAPPER_SOURCE_DIR
    setenv("ZAPPER_SOURCE_DIR", ZAPPER_SOURCE_DIR, 0);
    // The shipped content, for the tests that read it as the program would.
    engine::Paths::SetResourcesDir(std::string(std::getenv("ZAPPER_SOURCE_DIR")) + "/Src/Resources");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
