#include "app/run_loop.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "app/autoplay.h"
#include "app/script_runner.h"
#include "app/state_dump.h"
#include "core/level_fairness.h"
#include "core/resources_manager.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/input/screen.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"
#include "engine/world/host_pause.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "screens/teaching.h"
#include "services/ads_manager.h"

namespace app {
namespace {

// Ctrl+C or a polite kill ends the run like closing the window: quit hooks run, saves are flushed.
volatile std::sig_atomic_t g_stopRequested = 0;
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
    g_stopRequested = 1;
}

// The loop only looks at the stop request between frames. A frame that does not end (a content loop,
// a huge build) would make the run deaf to it, so a watchdog ends the process if the run has not
// finished a few seconds after the signal. The store commits a frame's changes at its end and the trace
// flushes each line, so leaving without the quit hooks drops only the changes of the frame that did not
// end (and any still waiting for a retry): nothing the trace acknowledged as saved is lost.
class StopWatchdog {
public:
    static constexpr auto kGrace = std::chrono::seconds(3);

    StopWatchdog() : thread_([this] { Watch(); }) {}  // the watching runs on its own thread
    ~StopWatchdog() {
        done_ = true;
        thread_.join();
    }
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

private:
    void Watch() {
        std::optional<std::chrono::steady_clock::time_point> since;
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!g_stopRequested) continue;
            auto now = std::chrono::steady_clock::now();
            if (!since) since = now;
            if (now - *since < kGrace || done_) continue;
            static const char message[] =
                "zapper: stopped by a signal while a frame did not end; leaving without the quit hooks\n";
            ssize_t ignored = ::write(2, message, sizeof message - 1);
            (void)ignored;
            std::_Exit(128 + int(g_stopSignal));
        }
    }

    std::atomic<bool> done_{false};
    std::thread thread_;
};

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultScreenshotFrames = 60;
constexpr double kScriptTailSeconds = 1.0;  // frames run after a script's last step when it has no quit

// When to stop, whichever limit comes first: the frame budget, a script's quit (or its end), the
// window's close button.
struct Budget {
    std::optional<int> frames;
    ScriptRunner* script = nullptr;
    Autoplay* bot = nullptr;
    bool windowed = false;

    bool Continue(int frame, double elapsed) {
        if (g_stopRequested) return false;
        if (frames && frame >= *frames) return false;
        if (bot && !bot->BeforeFrame(elapsed)) return false;
        if (bot && !script) return true;
        if (script) {
            if (!script->BeforeFrame(elapsed)) return false;
            if (!frames && script->finished() && elapsed > script->lastStepTime() + kScriptTailSeconds)
                return false;
            return true;
        }
        return frames || windowed || frame < kDefaultHeadlessFrames;
    }
};

int ScreenshotFailed(const Options& o) {
    std::fprintf(stderr, "zapper: the screenshot %s was not saved (the error above says why)\n",
                 o.screenshotFile.c_str());
    return kExitOutputFailed;
}

int RunHeadless(engine::World& world, const Options& o, Budget budget) {
    double elapsed = 0;
    for (int frame = 0; budget.Continue(frame, elapsed); ++frame) {
        bool last = budget.frames && frame + 1 == *budget.frames;
        if (last && !o.screenshotFile.empty()) {
            if (!engine::RunFrameToPng(world, kHeadlessFrame, o.screenshotFile)) return ScreenshotFailed(o);
        } else {
            world.RunFrame(kHeadlessFrame);
        }
        elapsed += kHeadlessFrame;
    }
    return 0;
}

int RunWindowed(engine::World& world, engine::Window& window, const Options& o, Budget budget) {
    auto& render = world.GetSystem<engine::RenderSystem>();
    engine::FrameClock clock;
    engine::HostPause hostPause;
    double elapsed = 0;
    for (int frame = 0; window.PollEvents() && budget.Continue(frame, elapsed); ++frame) {
        hostPause.Follow(world, window.wantsPause());
        auto start = std::chrono::steady_clock::now();
        double dt = clock.Next(world.paused());
        world.RunFrame(dt);
        if (!world.paused()) elapsed += dt;
        if (budget.frames && frame + 1 == *budget.frames && !o.screenshotFile.empty() &&
            !render.SaveScreenshot(o.screenshotFile))
            return ScreenshotFailed(o);
        window.Present();
        // Vsync paces most displays; where it does not (offscreen, some X servers) keep to about 60
        // frames a second instead of spinning.
        auto spent = std::chrono::steady_clock::now() - start;
        const auto frameTime = std::chrono::microseconds(16000);
        if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
    }
    return 0;
}

}  // namespace

int RunGame(const Options& o) {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    StopWatchdog watchdog;
    engine::AudioSystem::SetHeadless(o.headless);  // read when the world's audio starts
    engine::World world(engine::WorldDef{.seed = o.seed});
    // Program-wide switches go after the world: a new world resets class-wide state.
    Quovar::GameUtils::ParseAdsMode(o.adsMode, Quovar::GameUtils::AdsManager::mode);
    Quovar::Player::unlockAllForRun = o.unlockAll;
    if (!o.map.empty()) {
        Quovar::ResourcesManager::mapForRun = o.map;
        Quovar::Player::buttonsForRun = Quovar::ButtonsOwnedAtLevel(Quovar::FirstLevelOf(o.map));
    }
    Quovar::Enemy::devKeys = o.devKeys;
    Quovar::Teaching::skipForRun = o.noTeaching || o.autoplayLevels > 0;
    engine::Screen::SetSize(o.width, o.height);

    std::optional<ScriptRunner> script;
    if (!o.scriptFile.empty()) {
        script.emplace();
        if (!script->Load(o.scriptFile)) return 2;
    }

    std::unique_ptr<engine::Window> window;
    if (!o.headless) {
        std::string error;
        window = engine::Window::Create(engine::WindowDef{.width = o.width, .height = o.height}, error);
        if (!window) {
            std::fprintf(stderr, "zapper: no window could be opened (%s); try --headless\n", error.c_str());
            return 2;
        }
        world.GetSystem<engine::RenderSystem>().SetSurface(window.get());
    }

    if (engine::Resources::LoadScene("Scenes/Main").empty()) {
        std::fprintf(
            stderr,
            "zapper: the main scene (Scenes/Main) could not be loaded; run `zapper --check-content`\n");
        return 2;
    }

    std::optional<Autoplay> bot;
    if (o.autoplayLevels > 0) bot.emplace(o.autoplayLevels, double(o.autoplayGiveUp));
    Budget budget{o.frames, script ? &*script : nullptr, bot ? &*bot : nullptr, bool(window)};
    if (!o.screenshotFile.empty() && !budget.frames) budget.frames = kDefaultScreenshotFrames;
    int status = window ? RunWindowed(world, *window, o, budget) : RunHeadless(world, o, budget);
    world.Quit();
    if (bot) bot->PrintResults();
    if (!o.dumpFile.empty() && !WriteDump(o.dumpFile) && status == 0) status = kExitOutputFailed;
    return status;
}

}  // namespace app
