// The native side of the web build's comparison: the same screens the browser benchmark times (the
// home screen with Map0 behind it, a map in play), at the browser canvas's size, drawn offscreen through
// OpenGL ES 3.0 (the browser's API) on Mesa's llvmpipe, frames of 1/60 s with the GL work finished in
// each, so a frame's time is its whole cost.
//   bench_web WIDTHxHEIGHT FRAMES home|Maps/MapN
//   prints: screen=<home|the map in play> size=WxH frames=N mean_ms= median_ms= p95_ms= p99_ms=
// scripts/bench web runs it beside the browser (page_bench.js) with the same LP_NUM_THREADS.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/stored_keys.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/resources.h"
#include "engine/platform/gl_context.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_surface.h"
#include "engine/window/window.h"
#include "engine/world/world.h"
#include "services/ads_manager.h"

namespace {

constexpr int kWarmUpFrames = 90;  // past the first frames' shader compiles

// The map index a "Maps/MapN" path names in the catalogue, or -1 (home: Map0 behind the home screen).
int MapIndex(const std::string& screen) {
    const std::string prefix = "Maps/Map";
    if (screen.rfind(prefix, 0) != 0) return -1;
    return std::atoi(screen.c_str() + prefix.size());
}

int Run(int width, int height, int frames, const std::string& screen) {
    Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::None;
    engine::RequestGLApi(engine::GLApi::ES30);
    engine::World world;
    std::string error;
    auto surface = engine::CreateOffscreenSurface(width, height, error);
    if (!surface) {
        std::fprintf(stderr, "bench web: no offscreen GL ES context (%s)\n", error.c_str());
        return 1;
    }
    world.GetSystem<engine::RenderSystem>().SetSurface(surface.get());
    if (engine::Resources::LoadScene("Scenes/Main").empty()) return 1;
    const int map = MapIndex(screen);
    // The catalogue picks the map from the saved progress when the first frame enters Home.
    if (auto* data = Quovar::QVBehaviour::DATAMANAGER.get())
        data->SetInt(Quovar::StoredKeys::LEVEL, std::max(map, 0) + 1);
    world.RunFrame(1.0 / 60);
    Quovar::Game* game = Quovar::QVBehaviour::GAME.get();
    if (!game) return 1;
    if (map >= 0) game->SetState(Quovar::Game::States::Playing);
    std::vector<double> ms;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        world.RunFrame(1.0 / 60);
        glFinish();  // llvmpipe draws asynchronously: count the whole frame
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (map >= 0 && game->state() != Quovar::Game::States::Playing) {
            // A robot reached the character: back into play, as a player would; that frame is left out.
            game->SetState(Quovar::Game::States::Home);
            world.RunFrame(1.0 / 60);
            game->SetState(Quovar::Game::States::Playing);
            continue;
        }
        if (i >= kWarmUpFrames) ms.push_back(spent);
    }
    world.GetSystem<engine::RenderSystem>().SetSurface(nullptr);
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
    std::printf("screen=%s size=%dx%d frames=%zu mean_ms=%.3f median_ms=%.3f p95_ms=%.3f p99_ms=%.3f\n",
                map < 0     ? "home"
                : game->map ? game->map->name().c_str()
                            : "none",
                width, height, ms.size(), std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()),
                at(0.5), at(0.95), at(0.99));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 0;
    if (argc != 4 || !engine::ParseWindowSize(argv[1], width, height) || frames == 0) {
        std::fprintf(stderr, "usage: bench_web WIDTHxHEIGHT FRAMES home|Maps/MapN\n");
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::AudioSystem::SetHeadless(true);
    char dir[] = "/tmp/zapper-bench-web-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    engine::Paths::SetUserDataDir(dir);
    engine::Prefs::Open(dir);
    const int status = Run(width, height, frames, argv[3]);
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
    return status;
}
