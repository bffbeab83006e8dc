// The cost of real levels: the shipped main scene, a level started as a player starts it, frames of
// 1/60 s, drawn offscreen on the software rasteriser (simulation, drawing, reading nothing back). Only
// frames of play count: when a robot reaches the character the level is started again.
//   bench_level [frames] [all|maps|powers|passes]
//   maps:   one line per map of the catalogue (its counts): median, p99 and worst ms per drawn frame on
//           LP_NUM_THREADS rasteriser threads (all: and the simulation alone, headless)
//           map=<name> robots=N threads=T median_ms= p99_ms= worst_ms= [sim_ms= sim_p99_ms=]
//   passes: where Map0's frame goes, processor time per render pass
//   powers: the first press of every number button in a fresh level: the press frame, the 4 s after it
//           (a robot reaching the character does not end the level there: played_frames counts the
//           frames in play) and its busiest second (60 frames), and the
//           drawing thread's processor time (shader compiles and uploads happen there; it stays meaningful
//           when other work makes wall time noisy)
//   power-passes: for each button, the processor time per render pass in the 4 s after its press
//   and last the peak resident memory: peak_rss_mb=M. scripts/bench level runs it on 1 and 2 threads.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "core/stored_keys.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/census/census.h"
#include "engine/content/resources.h"
#include "engine/platform/gl_context.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_surface.h"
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

// Which map a level plays: the catalogue's normal map `index`, or its boss map `index`.
struct MapChoice {
    bool boss = false;
    int index = 0;
};

// The main scene in play in a world of its own, drawn offscreen when `draw` is set.
class Level {
public:
    explicit Level(bool draw, MapChoice choice = {}) {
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
        // The catalogue picks the map from the saved progress when the first frame enters Home.
        if (auto* data = Quovar::QVBehaviour::DATAMANAGER.get()) {
            data->SetBool(Quovar::StoredKeys::BOSS_READY, choice.boss);
            data->SetInt(Quovar::StoredKeys::LEVEL_BOSS, choice.boss ? choice.index : 0);
            data->SetInt(Quovar::StoredKeys::LEVEL, choice.boss ? 1 : choice.index + 1);
        }
        world_.RunFrame(1.0 / 60);
        game_ = Quovar::QVBehaviour::GAME.get();
        if (game_) game_->SetState(Quovar::Game::States::Playing);
    }
    ~Level() { world_.GetSystem<engine::RenderSystem>().SetSurface(nullptr); }

    bool ready() const { return game_ != nullptr; }
    bool playing() const { return game_ && game_->state() == Quovar::Game::States::Playing; }
    // A robot that reaches the character ends the level (the lose screen): start it again, as a player
    // would, so the frames measured stay frames of play.
    void Replay() {
        if (!game_) return;
        game_->SetState(Quovar::Game::States::Home);
        world_.RunFrame(1.0 / 60);
        game_->SetState(Quovar::Game::States::Playing);
        world_.RunFrame(1.0 / 60);
    }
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
Result RunLevel(int frames, bool draw, std::string& mapName, int& robots, MapChoice choice = {}) {
    Level level(draw, choice);
    if (!level.ready()) return {};
    mapName = level.game()->map ? level.game()->map->name() : "none";
    robots = int(level.world().scene().FindAll<Quovar::Enemy>().size());
    std::vector<double> ms;
    for (int i = 0; i < 60 + frames; ++i) {
        double spent = level.Frame();
        if (!level.playing()) {  // that frame showed the lose screen
            level.Replay();
            continue;
        }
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
    int counted = 0;
    if (level.ready())
        for (int i = 0; i < 60 + frames; ++i) {
            level.Frame();
            if (!level.playing()) {
                level.Replay();
                continue;
            }
            if (i < 60) continue;
            const auto& st = level.world().GetSystem<engine::RenderSystem>().stats();
            for (int p = 0; p < int(engine::RenderPass::Count); ++p)
                sum[p] += st.passMs[p];
            last = st;
            ++counted;
        }
    engine::RenderSystem::profilePasses = false;
    std::printf("passes=%s", mapName.c_str());
    for (int p = 0; p < int(engine::RenderPass::Count); ++p)
        std::printf(" %s_ms=%.3f", engine::ToString(engine::RenderPass(p)), sum[p] / std::max(1, counted));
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
    double passes[int(engine::RenderPass::Count)] = {};
    for (int i = 0; i < 240; ++i) {
        double spent = level.Frame();
        if (!level.playing()) {
            // A robot reached the character: put the game back in play (the map and the power go on)
            // and leave that frame out, so the 4 s measured are all the power's.
            level.game()->SetState(Quovar::Game::States::Playing);
            continue;
        }
        after.push_back(spent);
        afterCpu.push_back(level.lastCpuMs());
        const auto& st = level.world().GetSystem<engine::RenderSystem>().stats();
        for (int p = 0; p < int(engine::RenderPass::Count); ++p)
            passes[p] += st.passMs[p];
    }
    if (engine::RenderSystem::profilePasses) {  // where the 4 s after the press go, instead of the line below
        std::printf("power=%s", Quovar::ToString(button).c_str());
        for (int p = 0; p < int(engine::RenderPass::Count); ++p)
            std::printf(" %s_ms=%.3f", engine::ToString(engine::RenderPass(p)),
                        passes[p] / double(std::max<size_t>(1, after.size())));
        std::printf("\n");
        return;
    }
    Result r = Summarise(after);
    Result idle = Summarise(beforeCpu), busy = Summarise(afterCpu);
    // The busiest second: the 60 frames in a row with the largest total (all of them if fewer were played).
    const size_t window = std::min<size_t>(60, after.size());
    size_t best = 0;
    double bestSum = -1;
    for (size_t i = 0; i + window <= after.size(); ++i) {
        double sum = 0;
        for (size_t j = i; j < i + window; ++j)
            sum += after[j];
        if (sum > bestSum) bestSum = sum, best = i;
    }
    Result second =
        Summarise(std::vector<double>(after.begin() + long(best), after.begin() + long(best + window)));
    std::printf(
        "power=%s press_ms=%.3f median_ms=%.3f worst_ms=%.3f busiest_median_ms=%.3f busiest_p99_ms=%.3f "
        "busiest_worst_ms=%.3f idle_cpu_ms=%.3f press_cpu_ms=%.3f worst_cpu_ms=%.3f played_frames=%zu\n",
        Quovar::ToString(button).c_str(), press, r.median, r.worst, second.median, second.p99, second.worst,
        idle.median, pressCpu, std::max(busy.worst, pressCpu), after.size());
}

}  // namespace

// The catalogue's maps: its counts of normal and boss maps, as the shipped main scene sets them.
std::vector<MapChoice> CatalogueMaps() {
    std::vector<MapChoice> maps;
    Level probe(false);
    auto* catalogue = Quovar::QVBehaviour::RESOURCESMANAGER.get();
    if (!catalogue) return maps;
    for (int i = 0; i < catalogue->numberMaps; ++i)
        maps.push_back({false, i});
    for (int i = 0; i < catalogue->numberMapsBoss; ++i)
        maps.push_back({true, i});
    return maps;
}

// One line per map of the catalogue, drawn: median, p99 and worst ms per frame on this process's
// rasteriser threads (LP_NUM_THREADS), and the simulation alone when `sim` is set.
void RunMaps(int frames, bool sim) {
    int threads = std::getenv("LP_NUM_THREADS") ? std::atoi(std::getenv("LP_NUM_THREADS")) : 0;
    for (MapChoice choice : CatalogueMaps()) {
        std::string name;
        int robots = 0;
        Result drawn = RunLevel(frames, true, name, robots, choice);
        std::printf("map=%s robots=%d threads=%d median_ms=%.3f p99_ms=%.3f worst_ms=%.3f", name.c_str(),
                    robots, threads, drawn.median, drawn.p99, drawn.worst);
        if (sim) {
            Result alone = RunLevel(frames, false, name, robots, choice);
            std::printf(" sim_ms=%.3f sim_p99_ms=%.3f", alone.median, alone.p99);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const std::string mode = argc > 2 ? argv[2] : "all";
    if (mode != "all" && mode != "maps" && mode != "powers" && mode != "passes" && mode != "power-passes") {
        std::fprintf(stderr, "usage: bench_level [frames] [all|maps|powers|passes|power-passes]\n");
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::AudioSystem::SetHeadless(true);
    char dir[] = "/tmp/zapper-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    engine::Paths::SetUserDataDir(dir);
    engine::Prefs::Open(dir);
    if (mode == "all" || mode == "maps") RunMaps(frames, mode == "all");
    if (mode == "all" || mode == "passes") RunPasses(frames, "Map0");
    if (mode == "power-passes") engine::RenderSystem::profilePasses = true;
    if (mode == "all" || mode == "powers" || mode == "power-passes") {
        using T = Quovar::TypeRemoteButton;
        for (T b : {T::One, T::Two, T::Three, T::Four, T::Five, T::Six, T::Seven, T::Eight, T::Nine})
            RunPower(b);
    }
    std::printf("peak_rss_mb=%.1f\n", double(engine::PeakResidentMemoryBytes()) / (1024.0 * 1024.0));
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
    return 0;
}
