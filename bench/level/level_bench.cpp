// The cost of a real level: the shipped main scene, a level started as a player starts it, frames of
// 1/60 s. Measures the simulation alone (headless) and the whole frame drawn offscreen on the software
// rasteriser (simulation, drawing, reading nothing back), each as a median and 99th percentile.
//   bench_level [frames]   ->   level=<map> robots=N sim_ms=X sim_p99_ms=Y frame_ms=Z frame_p99_ms=W
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/world/world.h"
#include "services/ads_manager.h"

namespace {

struct Result {
    double median = 0, p99 = 0;
};

Result Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Result r;
    if (ms.empty()) return r;
    r.median = ms[ms.size() / 2];
    r.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    return r;
}

// Builds the main scene, enters play, and times `frames` frames (after 60 warm-up frames).
Result RunLevel(int frames, bool draw, std::string& mapName, int& robots) {
    engine::World world;
    Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::None;
    std::unique_ptr<engine::GLSurface> surface;
    if (draw) {
        std::string error;
        surface = engine::CreateOffscreenSurface(540, 1170, error);
        if (!surface) {
            std::fprintf(stderr, "bench level: no offscreen GL context (%s)\n", error.c_str());
            return {};
        }
        world.GetSystem<engine::RenderSystem>().SetSurface(surface.get());
    }
    if (engine::Resources::LoadScene("Scenes/Main").empty()) return {};
    world.RunFrame(1.0 / 60);
    Quovar::Game* game = Quovar::QVBehaviour::GAME.get();
    if (!game) return {};
    game->SetState(Quovar::Game::States::Playing);
    mapName = game->map ? game->map->name() : "none";
    robots = int(world.scene().FindAll<Quovar::Enemy>().size());
    std::vector<double> ms;
    for (int i = 0; i < 60 + frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        world.RunFrame(1.0 / 60);
        if (draw) glFinish();  // llvmpipe draws asynchronously: count the whole frame
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i >= 60) ms.push_back(spent);
    }
    world.GetSystem<engine::RenderSystem>().SetSurface(nullptr);
    return Summarise(ms);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::AudioSystem::SetHeadless(true);
    char dir[] = "/tmp/zapper-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    engine::Paths::SetUserDataDir(dir);
    engine::PlayerPrefs::Open(dir);
    std::string map;
    int robots = 0;
    Result sim = RunLevel(frames, false, map, robots);
    Result frame = RunLevel(frames, true, map, robots);
    engine::PlayerPrefs::Close();
    std::printf("level=%s robots=%d sim_ms=%.3f sim_p99_ms=%.3f frame_ms=%.3f frame_p99_ms=%.3f\n", map.c_str(), robots,
                sim.median, sim.p99, frame.median, frame.p99);
    return 0;
}
