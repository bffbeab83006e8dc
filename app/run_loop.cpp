#include "app/run_loop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/autoplay.h"
#include "app/script_runner.h"
#include "app/state_dump.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/input/screen.h"
#include "engine/platform/log.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/world/world.h"
#include "enemies/enemy.h"
#include "player/player.h"
#include "screens/teaching.h"
#include "services/ads_manager.h"

namespace app {
namespace {

// Ctrl+C or a polite kill ends the run like closing the window: quit hooks run, saves are flushed.
volatile std::sig_atomic_t g_stopRequested = 0;
extern "C" void OnStopSignal(int) {
    g_stopRequested = 1;
}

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

int RunHeadless(engine::World& world, const Options& o, Budget budget) {
    double elapsed = 0;
    for (int frame = 0; budget.Continue(frame, elapsed); ++frame) {
        bool last = budget.frames && frame + 1 == *budget.frames;
        if (last && !o.screenshotFile.empty()) {
            if (!engine::RunFrameToPng(world, kHeadlessFrame, o.screenshotFile)) return 2;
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
    double elapsed = 0;
    for (int frame = 0; window.PollEvents(&world) && budget.Continue(frame, elapsed); ++frame) {
        auto start = std::chrono::steady_clock::now();
        double dt = clock.Next(world.paused());
        world.RunFrame(dt);
        if (!world.paused()) elapsed += dt;
        if (budget.frames && frame + 1 == *budget.frames && !o.screenshotFile.empty() &&
            !render.SaveScreenshot(o.screenshotFile))
            return 2;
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
    engine::AudioSystem::SetHeadless(o.headless);  // read when the world's audio starts
    engine::World world(engine::WorldDef{.seed = o.seed});
    // Program-wide switches go after the world: a new world resets class-wide state.
    Quovar::GameUtils::ParseAdsMode(o.adsMode, Quovar::GameUtils::AdsManager::mode);
    Quovar::Player::unlockAllForRun = o.unlockAll;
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
    if (o.autoplayLevels > 0) bot.emplace(o.autoplayLevels);
    Budget budget{o.frames, script ? &*script : nullptr, bot ? &*bot : nullptr, bool(window)};
    if (!o.screenshotFile.empty() && !budget.frames) budget.frames = kDefaultScreenshotFrames;
    int status = window ? RunWindowed(world, *window, o, budget) : RunHeadless(world, o, budget);
    world.Quit();
    if (bot) bot->PrintResults();
    if (!o.dumpFile.empty() && !WriteDump(o.dumpFile)) status = 2;
    return status;
}

}  // namespace app
