// The cost of real levels: the shipped main scene, a level started as a player starts it, frames of
// 1/60 s, drawn offscreen on the software rasteriser (simulation, drawing, reading nothing back). Only
// frames of play count: when a robot reaches the character the level is started again.
//   bench_level [frames] [all|maps|powers|passes]
//   maps:   one line per map of the catalogue (its counts): median, p99 and worst ms per drawn frame on
//           LP_NUM_THREADS rasteriser threads (all: and the simulation alone, headless)
//           map=<name> robots=N renderers=R threads=T median_ms= p99_ms= worst_ms= median_cpu_ms=
//               [sim_ms= sim_p99_ms=]   (median_cpu_ms: the process's processor time, every thread)
//           (renderers: the meshes of the scene at the start, robots and scenery)
//   passes: where Map0's frame goes, processor time per render pass
//   powers: the first press of every number button in a fresh level: the press frame, the 4 s after it
//           (a robot reaching the character does not end the level there: played_frames counts the
//           frames in play) and its busiest second (60 frames), and the
//           drawing thread's processor time (shader compiles and uploads happen there; it stays meaningful
//           when other work makes wall time noisy)
//   power-passes: for each button, the processor time per render pass in the 4 s after its press
//   screens [map]: the play, win, lose, power-offer and skin screens over one map (Map0 unless named),
//           interleaved: rounds of a block of frames per screen, each block in a fresh level, so a change
//           of the machine's load touches every screen alike. Per frame: the processor time of the whole
//           process (the rasteriser's threads too, which wall time on a busy machine hides) and wall time
//           screen=<name> map=<name> threads=T median_cpu_ms= p95_cpu_ms= median_ms= p95_ms= frames=N
//           and the machine's load average before and after: load_before= load_after=
//   screen-passes [map]: for each screen, the processor time per render pass
//   and last the peak resident memory: peak_rss_mb=M. scripts/bench level runs it on 1 and 2 threads.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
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
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/window/offscreen_surface.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "player/type_remote_button.h"
#include "screens/menu_home.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"

namespace {

struct Result {
    double median = 0, p99 = 0, worst = 0;
    double cpuMedian = 0;  // of the process's processor time per frame (every thread), when measured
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

// The value below which `share` of the samples lie (0.5: the median).
double Quantile(std::vector<double> ms, double share) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * share))];
}

// The calling thread's processor time in milliseconds. The software rasteriser compiles shader variants on
// the calling thread, so a first-use stall shows here even when other work on the machine makes wall
// time noisy.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The processor time of every thread of the process (the rasteriser's too), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The machine's load averages over 1, 5 and 15 minutes, as "1m,5m,15m".
std::string LoadAverage() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", load[0], load[1], load[2]);
    return text;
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
        double cpuStart = ThreadCpuMs(), processStart = ProcessCpuMs();
        before();
        world_.RunFrame(1.0 / 60);
        if (surface_) glFinish();  // llvmpipe draws asynchronously: count the whole frame
        lastCpuMs_ = ThreadCpuMs() - cpuStart;
        lastProcessCpuMs_ = ProcessCpuMs() - processStart;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double Frame() {
        return Frame([] {});
    }
    // The processor time the last frame took on this thread (ms).
    double lastCpuMs() const { return lastCpuMs_; }
    // ... and on every thread of the process (ms).
    double lastProcessCpuMs() const { return lastProcessCpuMs_; }

private:
    engine::World world_;
    std::unique_ptr<engine::GLSurface> surface_;
    Quovar::Game* game_ = nullptr;
    double lastCpuMs_ = 0;
    double lastProcessCpuMs_ = 0;
};

// Enters play and times `frames` frames (after 60 warm-up frames).
Result RunLevel(int frames, bool draw, std::string& mapName, int& robots, int& renderers,
                MapChoice choice = {}) {
    Level level(draw, choice);
    if (!level.ready()) return {};
    mapName = level.game()->map ? level.game()->map->name() : "none";
    robots = int(level.world().scene().FindAll<Quovar::Enemy>().size());
    renderers = int(level.world().scene().FindAll<engine::MeshRenderer>().size());
    std::vector<double> ms, cpu;
    for (int i = 0; i < 60 + frames; ++i) {
        double spent = level.Frame();
        if (!level.playing()) {  // that frame showed the lose screen
            level.Replay();
            continue;
        }
        if (i >= 60) {
            ms.push_back(spent);
            cpu.push_back(level.lastProcessCpuMs());
        }
    }
    Result r = Summarise(ms);
    r.cpuMedian = Quantile(cpu, 0.5);
    return r;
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
        int robots = 0, renderers = 0;
        Result drawn = RunLevel(frames, true, name, robots, renderers, choice);
        std::printf(
            "map=%s robots=%d renderers=%d threads=%d median_ms=%.3f p99_ms=%.3f worst_ms=%.3f "
            "median_cpu_ms=%.3f",
            name.c_str(), robots, renderers, threads, drawn.median, drawn.p99, drawn.worst, drawn.cpuMedian);
        if (sim) {
            Result alone = RunLevel(frames, false, name, robots, renderers, choice);
            std::printf(" sim_ms=%.3f sim_p99_ms=%.3f", alone.median, alone.p99);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

// ---- screens ----

enum class ScreenKind { Play, Win, Lose, PowerOffer, Skin };
constexpr ScreenKind kScreens[] = {ScreenKind::Play, ScreenKind::Win, ScreenKind::Lose,
                                   ScreenKind::PowerOffer, ScreenKind::Skin};

const char* ToString(ScreenKind screen) {
    switch (screen) {
        case ScreenKind::Play:
            return "play";
        case ScreenKind::Win:
            return "win";
        case ScreenKind::Lose:
            return "lose";
        case ScreenKind::PowerOffer:
            return "power-offer";
        case ScreenKind::Skin:
            return "skin";
    }
    return "?";
}

// "Map<N>" or "MapBoss<N>"; false for anything else.
bool ParseMapName(const std::string& name, MapChoice& out) {
    const bool boss = name.rfind("MapBoss", 0) == 0;
    const size_t digits = boss ? 7 : 3;
    if (!boss && name.rfind("Map", 0) != 0) return false;
    if (name.size() <= digits || name.size() > digits + 4) return false;
    for (size_t i = digits; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    out = {boss, std::atoi(name.c_str() + digits)};
    return true;
}

// Takes a level in play to `screen`, as a player reaches it: a robot reaching the character (lose), a
// level won with the power gauge part-filled (win) or full (power-offer), the skin screen opened from
// home. False, with a message, when the screen does not show as it should.
bool EnterScreen(Level& level, ScreenKind screen) {
    using Quovar::Game;
    Game* game = level.game();
    auto* data = Quovar::QVBehaviour::DATAMANAGER.get();
    switch (screen) {
        case ScreenKind::Play:
            return true;
        case ScreenKind::Lose:
            game->SetState(Game::States::Lose);
            return true;
        case ScreenKind::Win:
        case ScreenKind::PowerOffer: {
            if (!data) return false;
            // The win moves the saved level on by one; the gauge is full (an offer) when the level reached is
            // one past a multiple of three. The map on show stays the one being measured.
            const int three = std::max(1, data->GetLevel() / 3) * 3;
            data->SetInt(Quovar::StoredKeys::LEVEL, screen == ScreenKind::PowerOffer ? three : three + 1);
            game->SetState(Game::States::Win);
            return game->state() == Game::States::Win;
        }
        case ScreenKind::Skin: {
            game->SetState(Game::States::Home);
            level.Frame();  // home loads its map
            auto* home = static_cast<Quovar::MenuHome*>(game->menuHome.get());
            if (!home || !home->menuSkin) return false;
            home->menuSkin->SetActive(true);
            return true;
        }
    }
    return false;
}

// Whether the win screen shows the layout `screen` stands for: an offer hides bNext.
bool ShowsLayout(Level& level, ScreenKind screen) {
    if (screen != ScreenKind::Win && screen != ScreenKind::PowerOffer) return true;
    auto* win = static_cast<Quovar::MenuWin*>(level.game()->menuWin.get());
    if (!win || !win->bNext) return false;
    return win->bNext->gameObject()->activeSelf() == (screen == ScreenKind::Win);
}

struct ScreenFrames {
    std::vector<double> cpu, wall;
    double passes[int(engine::RenderPass::Count)] = {};
    std::string map;
};

// One block: a fresh level taken to `screen`, past its opening (the win screen's lose-it button shows after
// 2 s), then `frames` timed frames added to `out`. False when the screen cannot be shown.
bool RunScreenBlock(ScreenKind screen, MapChoice choice, int frames, ScreenFrames& out) {
    Level level(true, choice);
    if (!level.ready()) return false;
    out.map = level.game()->map ? level.game()->map->name() : "none";
    const std::string want = (choice.boss ? "MapBoss" : "Map") + std::to_string(choice.index);
    if (out.map != want) {
        std::fprintf(stderr, "bench level: %s plays instead of %s\n", out.map.c_str(), want.c_str());
        return false;
    }
    if (!EnterScreen(level, screen)) {
        std::fprintf(stderr, "bench level: the %s screen does not show\n", ToString(screen));
        return false;
    }
    for (int i = 0; i < 130; ++i)
        level.Frame();
    if (!ShowsLayout(level, screen)) {
        std::fprintf(stderr, "bench level: the win screen does not show its %s layout\n", ToString(screen));
        return false;
    }
    for (int counted = 0; counted < frames;) {
        double wall = level.Frame();
        if (screen == ScreenKind::Play && !level.playing()) {  // that frame showed the lose screen
            level.Replay();
            continue;
        }
        out.wall.push_back(wall);
        out.cpu.push_back(level.lastProcessCpuMs());
        const auto& st = level.world().GetSystem<engine::RenderSystem>().stats();
        for (int p = 0; p < int(engine::RenderPass::Count); ++p)
            out.passes[p] += st.passMs[p];
        ++counted;
    }
    return true;
}

// Every screen over the map `choice`, in rounds of blocks of 120 frames (A B C D E A B C D E ...), until
// each has `frames` timed frames; then one line per screen, or where its frame goes when `passes` is set.
void RunScreens(int frames, MapChoice choice, bool passes) {
    Quovar::Player::unlockAllForRun = false;  // the power panel offers only buttons not owned
    engine::RenderSystem::profilePasses = passes;
    const int threads = std::getenv("LP_NUM_THREADS") ? std::atoi(std::getenv("LP_NUM_THREADS")) : 0;
    const std::string loadBefore = LoadAverage();
    constexpr int kBlock = 120;
    ScreenFrames got[std::size(kScreens)];
    for (int done = 0; done < frames; done += kBlock)
        for (size_t s = 0; s < std::size(kScreens); ++s)
            if (!RunScreenBlock(kScreens[s], choice, std::min(kBlock, frames - done), got[s])) return;
    engine::RenderSystem::profilePasses = false;
    for (size_t s = 0; s < std::size(kScreens); ++s) {
        const ScreenFrames& g = got[s];
        std::printf("screen=%s map=%s threads=%d", ToString(kScreens[s]), g.map.c_str(), threads);
        if (passes) {
            for (int p = 0; p < int(engine::RenderPass::Count); ++p)
                std::printf(" %s_ms=%.3f", engine::ToString(engine::RenderPass(p)),
                            g.passes[p] / double(std::max<size_t>(1, g.cpu.size())));
        } else {
            std::printf(" median_cpu_ms=%.3f p95_cpu_ms=%.3f median_ms=%.3f p95_ms=%.3f",
                        Quantile(g.cpu, 0.5), Quantile(g.cpu, 0.95), Quantile(g.wall, 0.5),
                        Quantile(g.wall, 0.95));
        }
        std::printf(" frames=%zu\n", g.cpu.size());
    }
    std::printf("load_before=%s load_after=%s\n", loadBefore.c_str(), LoadAverage().c_str());
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const std::string mode = argc > 2 ? argv[2] : "all";
    const bool screens = mode == "screens" || mode == "screen-passes";
    if (mode != "all" && mode != "maps" && mode != "powers" && mode != "passes" && mode != "power-passes" &&
        !screens) {
        std::fprintf(stderr,
                     "usage: bench_level [frames] [all|maps|powers|passes|power-passes|screens [map]|"
                     "screen-passes [map]]\n");
        return 2;
    }
    MapChoice screenMap;
    if (screens && argc > 3 && !ParseMapName(argv[3], screenMap)) {
        std::fprintf(stderr, "bench_level: '%s' is not a map's name (Map<N> or MapBoss<N>)\n", argv[3]);
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::AudioSystem::SetHeadless(true);
    char dir[] = "/tmp/zapper-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    engine::Paths::SetUserDataDir(dir);
    engine::Prefs::Open(dir);
    if (mode == "all" || mode == "maps") RunMaps(frames, mode == "all");
    if (screens) RunScreens(frames, screenMap, mode == "screen-passes");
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
