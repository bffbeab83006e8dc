// The cost of a real level: the shipped main scene, a level started as a player starts it, frames of
// 1/60 s. Measures the simulation alone (headless) and the whole frame drawn offscreen on the software
// rasteriser (simulation, drawing, reading nothing back), each as a median and 99th percentile. Then
// the first use of every number button in a fresh level, drawn: the frame of the press and the frames
// of the 4 s after it (median and worst), with nothing warmed by an earlier press.
//   bench_level [frames]   ->   level=<map> robots=N sim_ms=X sim_p99_ms=Y frame_ms=Z frame_p99_ms=W
//                               power=<button> press_ms=P median_ms=M worst_ms=W idle_cpu_ms=I
//                                   press_cpu_ms=Q worst_cpu_ms=C   (one line a button)
// The *_cpu_ms figures are this thread's processor time (shader compiles and uploads happen here), which
// stays meaningful when other work on the machine makes wall time noisy: idle is the median of the
// ordinary frames just before the press.
// `bench_level [frames] powers` measures the buttons only.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/map.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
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

// The calling thread's processor time in milliseconds. The software rasteriser compiles shader variants on
// the calling thread, so a first-use stall shows here even when other work on the machine makes wall
// time noisy.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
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
        double cpuStart = ThreadCpuMs();
        before();
        world_.RunFrame(1.0 / 60);
        if (surface_) glFinish();  // llvmpipe draws asynchronously: count the whole frame
        lastCpuMs_ = ThreadCpuMs() - cpuStart;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double Frame() {
        return Frame([] {});
    }
    // The processor time the last frame took on this thread (ms).
    double lastCpuMs() const { return lastCpuMs_; }

private:
    engine::World world_;
    std::unique_ptr<engine::GLSurface> surface_;
    Quovar::Game* game_ = nullptr;
    double lastCpuMs_ = 0;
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

// Where the drawn frame's time goes: the mean processor time of each pass over `frames` frames (every
// thread, the rasteriser's too), with the GL work finished after each pass.
void RunPasses(int frames, const std::string& mapName) {
    engine::RenderSystem::profilePasses = true;
    Level level(true);
    double sum[int(engine::RenderPass::Count)] = {};
    engine::RenderStats last;
    if (level.ready())
        for (int i = 0; i < 60 + frames; ++i) {
            level.Frame();
            if (i < 60) continue;
            const auto& st = level.world().GetSystem<engine::RenderSystem>().stats();
            for (int p = 0; p < int(engine::RenderPass::Count); ++p)
                sum[p] += st.passMs[p];
            last = st;
        }
    engine::RenderSystem::profilePasses = false;
    std::printf("passes=%s", mapName.c_str());
    for (int p = 0; p < int(engine::RenderPass::Count); ++p)
        std::printf(" %s_ms=%.3f", engine::ToString(engine::RenderPass(p)), sum[p] / std::max(1, frames));
    std::printf(" draws=%d triangles=%d instances=%d culled=%d\n", last.drawCalls, last.triangles,
                last.meshInstances, last.culledInstances);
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
    std::vector<double> beforeCpu;  // ordinary frames, for comparison
    for (int i = 0; i < 60; ++i) {
        level.Frame();
        beforeCpu.push_back(level.lastCpuMs());
    }
    double press = level.Frame([&] {
        player->SetTarget(target);
        player->UseButton(button);
    });
    double pressCpu = level.lastCpuMs();
    std::vector<double> after, afterCpu;
    for (int i = 0; i < 240; ++i) {
        after.push_back(level.Frame());
        afterCpu.push_back(level.lastCpuMs());
    }
    Result r = Summarise(after);
    Result idle = Summarise(beforeCpu), busy = Summarise(afterCpu);
    std::printf(
        "power=%s press_ms=%.3f median_ms=%.3f worst_ms=%.3f idle_cpu_ms=%.3f press_cpu_ms=%.3f "
        "worst_cpu_ms=%.3f\n",
        Quovar::ToString(button).c_str(), press, r.median, r.worst, idle.median, pressCpu,
        std::max(busy.worst, pressCpu));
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
    const bool powersOnly = argc > 2 && std::string(argv[2]) == "powers";
    if (argc > 2 && std::string(argv[2]) == "frame") {
        Result frame = RunLevel(frames, true, map, robots);
        std::printf("level=%s robots=%d frame_ms=%.3f frame_p99_ms=%.3f worst_ms=%.3f\n", map.c_str(), robots,
                    frame.median, frame.p99, frame.worst);
        engine::PlayerPrefs::Close();
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "passes") {
        RunPasses(frames, "Map0");
        engine::PlayerPrefs::Close();
        return 0;
    }
    Result sim = powersOnly ? Result{} : RunLevel(frames, false, map, robots);
    Result frame = powersOnly ? Result{} : RunLevel(frames, true, map, robots);
    if (!powersOnly)
        std::printf("level=%s robots=%d sim_ms=%.3f sim_p99_ms=%.3f frame_ms=%.3f frame_p99_ms=%.3f\n",
                    map.c_str(), robots, sim.median, sim.p99, frame.median, frame.p99);
    if (!powersOnly) RunPasses(frames, map);
    using T = Quovar::TypeRemoteButton;
    for (T b : {T::One, T::Two, T::Three, T::Four, T::Five, T::Six, T::Seven, T::Eight, T::Nine})
        RunPower(b);
    engine::PlayerPrefs::Close();
    return 0;
}
