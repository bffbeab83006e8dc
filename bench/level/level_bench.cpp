// The cost of a real level: the shipped main scene, a level started as a player starts it, frames of
// 1/60 s. Measures the simulation alone (headless) and the whole frame drawn offscreen on the software
// rasteriser (simulation, drawing, reading nothing back), each as a median and 99th percentile. Then
// the first use of every number button in a fresh level, drawn: the frame of the press and the frames
// of the 4 s after it (median and worst), with nothing warmed by an earlier press.
//   bench_level [frames]   ->   level=<map> robots=N sim_ms=X sim_p99_ms=Y frame_ms=Z frame_p99_ms=W
//                               power=<button> press_ms=P median_ms=M worst_ms=W   (one line a button)
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/map.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/platform/gl_context.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "player/type_remote_button.h"
#include "services/ads_manager.h"

namespace {

struct Result {
    double median = 0, p99 = 0, worst = 0;
};

Result Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Result r;
    if (ms.empty()) return r;
    r.median = ms[ms.size() / 2];
    r.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    r.worst = ms.back();
    return r;
}

// The main scene in play in a world of its own, drawn offscreen when `draw` is set.
class Level {
public:
    explicit Level(bool draw) {
        Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::None;
        if (draw) {
            std::string error;
            surface_ = engine::CreateOffscreenSurface(540, 1170, error);
            if (!surface_) {
                std::fprintf(stderr, "bench level: no offscreen GL context (%s)\n", error.c_str());
                return;
            }
            world_.GetSystem<engine::RenderSystem>().SetSurface(surface_.get());
        }
        if (engine::Resources::LoadScene("Scenes/Main").empty()) return;
        world_.RunFrame(1.0 / 60);
        game_ = Quovar::QVBehaviour::GAME.get();
        if (game_) game_->SetState(Quovar::Game::States::Playing);
    }
    ~Level() { world_.GetSystem<engine::RenderSystem>().SetSurface(nullptr); }

    bool ready() const { return game_ != nullptr; }
    Quovar::Game* game() const { return game_; }
    engine::World& world() { return world_; }

    // One frame of 1/60 s, in milliseconds; `before` runs inside the timed span (a press).
    template <class Before>
    double Frame(Before before) {
        auto start = std::chrono::steady_clock::now();
        before();
        world_.RunFrame(1.0 / 60);
        if (surface_) glFinish();  // llvmpipe draws asynchronously: count the whole frame
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double Frame() {
        return Frame([] {});
    }

private:
    engine::World world_;
    std::unique_ptr<engine::GLSurface> surface_;
    Quovar::Game* game_ = nullptr;
};

// Enters play and times `frames` frames (after 60 warm-up frames).
Result RunLevel(int frames, bool draw, std::string& mapName, int& robots) {
    Level level(draw);
    if (!level.ready()) return {};
    mapName = level.game()->map ? level.game()->map->name() : "none";
    robots = int(level.world().scene().FindAll<Quovar::Enemy>().size());
    std::vector<double> ms;
    for (int i = 0; i < 60 + frames; ++i) {
        double spent = level.Frame();
        if (i >= 60) ms.push_back(spent);
    }
    return Summarise(ms);
}

// The first press of `button` in a fresh level, on a robot of the step the character has landed on.
void RunPower(Quovar::TypeRemoteButton button) {
    Quovar::Player::unlockAllForRun = true;
    Level level(true);
    if (!level.ready()) return;
    for (int i = 0; i < 150; ++i)
        level.Frame();  // the jump into the first step
    Quovar::Map* map = level.game()->map.get();
    Quovar::Step* step = map ? map->currentStep() : nullptr;
    Quovar::Enemy* target = nullptr;
    if (step)
        for (auto& e : step->enemies)
            if (e) {
                target = e.get();
                break;
            }
    Quovar::Player* player = Quovar::QVBehaviour::PLAYER.get();
    if (!target || !player) {
        std::printf("power=%s no robot to aim at\n", Quovar::ToString(button).c_str());
        return;
    }
    double press = level.Frame([&] {
        player->SetTarget(target);
        player->UseButton(button);
    });
    std::vector<double> after;
    for (int i = 0; i < 240; ++i)
        after.push_back(level.Frame());
    Result r = Summarise(after);
    std::printf("power=%s press_ms=%.3f median_ms=%.3f worst_ms=%.3f\n", Quovar::ToString(button).c_str(),
                press, r.median, r.worst);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::AudioSystem::SetHeadless(true);
    char dir[] = "/tmp/zapper-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    engine::Paths::SetUserDataDir(dir);
    engine::Prefs::Open(dir);
    std::string map;
    int robots = 0;
    Result sim = RunLevel(frames, false, map, robots);
    Result frame = RunLevel(frames, true, map, robots);
    std::printf("level=%s robots=%d sim_ms=%.3f sim_p99_ms=%.3f frame_ms=%.3f frame_p99_ms=%.3f\n",
                map.c_str(), robots, sim.median, sim.p99, frame.median, frame.p99);
    using T = Quovar::TypeRemoteButton;
    for (T b : {T::One, T::Two, T::Three, T::Four, T::Five, T::Six, T::Seven, T::Eight, T::Nine})
        RunPower(b);
    engine::Prefs::Close();
    return 0;
}
