#include "app/run_loop.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/script_runner.h"
#include "app/spawn_clock.h"
#include "app/state_dump.h"
#include "checks/level_fairness.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "enemies/enemy.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/resources.h"
#include "engine/input/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/stop_request.h"
#include "engine/platform/trace.h"
#include "engine/render/render_system.h"
#include "engine/window/main_loop.h"
#include "engine/window/window.h"
#include "engine/world/host_pause.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "screens/teaching.h"
#include "services/ads_manager.h"

namespace app {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultScreenshotFrames = 60;
constexpr double kScriptTailSeconds = 1.0;  // frames run after a script's last step when it has no quit

// When to stop, whichever limit comes first: a stop request, the frame budget, a script's quit (or its
// end), the window's close button.
struct Budget {
    std::optional<int> frames;
    ScriptRunner* script = nullptr;
    Autoplay* bot = nullptr;
    bool windowed = false;

    bool Continue(int frame, double elapsed) {
        if (engine::StopRequests::requested()) return false;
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

// Everything a run needs from its first frame to its last, owned by the main loop: headless runs take
// fixed 1/60 s frames, a window takes real time and pauses the world while it is away.
class GameRun final : public engine::FrameLoop {
public:
    GameRun(const Options& o, std::function<int(int)> close) : o_(o), close_(std::move(close)) {
        stops_.emplace();
        engine::AudioSystem::SetHeadless(o.headless);  // read when the world's audio starts
        world_.emplace(engine::WorldDef{.seed = o.seed});
    }

    // Everything before the first frame; false (and status_ set) when the run cannot start.
    bool Start();
    bool windowed() const { return bool(window_); }

    bool RunOneFrame() override { return window_ ? WindowedFrame() : HeadlessFrame(); }
    int Finish() override;

private:
    bool HeadlessFrame();
    bool WindowedFrame();

    const Options o_;  // a copy: where the host runs the frames, main's options are gone by then
    std::function<int(int)> close_;
    // Made in the constructor and dropped by Finish in the reverse order, before the stores close.
    std::optional<engine::StopRequests> stops_;
    std::optional<engine::World> world_;
    std::optional<ScriptRunner> script_;
    std::unique_ptr<engine::Window> window_;
    std::optional<Autoplay> bot_;
    Budget budget_;
    engine::FrameClock clock_;
    engine::HostPause hostPause_;
    bool away_ = false;  // the window (a browser's tab) is away: unfocused, minimised or hidden
    int frame_ = 0;
    double elapsed_ = 0;
    int status_ = 0;
    bool started_ = false;
};

bool GameRun::Start() {
    // Program-wide switches go after the world: a new world resets class-wide state.
    Quovar::GameUtils::ParseAdsMode(o_.adsMode, Quovar::GameUtils::AdsManager::mode);
    Quovar::Player::unlockAllForRun = o_.unlockAll;
    if (!o_.map.empty()) {
        // A name of the right shape may still name nothing, or a template without a Map: refused here,
        // it would play an empty level until the frame budget ran out.
        if (!engine::Resources::Load<Quovar::Map>(o_.map)) {
            std::fprintf(stderr,
                         "zapper: --map %s is not a map template under %s (a file there carrying a Map); "
                         "run `zapper --check-content`\n",
                         o_.map.c_str(), engine::Paths::ResourcesDir().c_str());
            status_ = 2;
            return false;
        }
        Quovar::ResourcesManager::mapForRun = o_.map;
        Quovar::Player::buttonsForRun = Quovar::ButtonsOwnedAtLevel(Quovar::FirstLevelOf(o_.map));
    }
    Quovar::Enemy::devKeys = o_.devKeys;
    Quovar::Teaching::skipForRun = o_.noTeaching || o_.autoplayLevels > 0;
    engine::Screen::SetSize(o_.width, o_.height);

    if (!o_.scriptFile.empty()) {
        script_.emplace();
        if (!script_->Load(o_.scriptFile)) {
            status_ = 2;
            return false;
        }
    }

    engine::RequestGLApi(o_.gles ? engine::GLApi::ES30 : engine::GLApi::Core33);
    if (!o_.headless) {
        std::string error;
        window_ = engine::Window::Create(engine::WindowDef{.width = o_.width, .height = o_.height}, error);
        if (!window_) {
            std::fprintf(stderr, "zapper: no window could be opened (%s); try --headless\n", error.c_str());
            status_ = 2;
            return false;
        }
        engine::RenderSystem& render = world_->GetSystem<engine::RenderSystem>();
        render.SetSurface(window_.get());
        // The window's renderer lives as long as the world: pictures need no second copy in memory.
        render.SetReleaseUploadedPixels(true);
    }

    if (!o_.dumpFile.empty()) world_->GetSystem<SpawnClock>();  // the dump gives the age of what lives
    if (engine::Resources::LoadScene("Scenes/Main").empty()) {
        std::fprintf(
            stderr,
            "zapper: the main scene (Scenes/Main) could not be loaded; run `zapper --check-content`\n");
        status_ = 2;
        return false;
    }

    if (o_.autoplayLevels > 0) bot_.emplace(o_.autoplayLevels, double(o_.autoplayGiveUp));
    budget_ = Budget{o_.frames, script_ ? &*script_ : nullptr, bot_ ? &*bot_ : nullptr, bool(window_)};
    if (!o_.screenshotFile.empty() && !budget_.frames) budget_.frames = kDefaultScreenshotFrames;
    started_ = true;
    return true;
}

bool GameRun::HeadlessFrame() {
    if (!budget_.Continue(frame_, elapsed_)) return false;
    bool last = budget_.frames && frame_ + 1 == *budget_.frames;
    if (last && !o_.screenshotFile.empty()) {
        if (!engine::RunFrameToPng(*world_, kHeadlessFrame, o_.screenshotFile)) {
            status_ = ScreenshotFailed(o_);
            return false;
        }
    } else {
        world_->RunFrame(kHeadlessFrame);
    }
    elapsed_ += kHeadlessFrame;
    ++frame_;
    return true;
}

bool GameRun::WindowedFrame() {
    if (!window_->PollEvents() || !budget_.Continue(frame_, elapsed_)) return false;
    if (window_->wantsPause() != away_) {
        away_ = !away_;
        engine::Trace::Record("host", {{"away", away_}});
    }
    hostPause_.Follow(*world_, away_);
    double dt = clock_.Next(world_->paused());
    world_->RunFrame(dt);
    if (!world_->paused()) elapsed_ += dt;
    if (budget_.frames && frame_ + 1 == *budget_.frames && !o_.screenshotFile.empty() &&
        !world_->GetSystem<engine::RenderSystem>().SaveScreenshot(o_.screenshotFile)) {
        status_ = ScreenshotFailed(o_);
        return false;
    }
    window_->Present();
    // The first frame on screen ends the start-up (bench_startup stops its clock at this line).
    if (frame_ == 0) engine::Trace::Record("present");
    ++frame_;
    return true;
}

int GameRun::Finish() {
    if (started_) {
        world_->Quit();
        if (bot_) bot_->PrintResults();
        if (!o_.dumpFile.empty() && !WriteDump(o_.dumpFile) && status_ == 0) status_ = kExitOutputFailed;
    }
    // Their teardown may still log or store: all of it goes before the trace and the store close.
    bot_.reset();
    window_.reset();
    script_.reset();
    world_.reset();
    stops_.reset();
    return close_(status_);
}

}  // namespace

int RunGame(const Options& o, std::function<int(int)> close) {
    auto run = std::make_unique<GameRun>(o, std::move(close));
    if (!run->Start()) return run->Finish();
    bool paced = run->windowed();
    return engine::RunMainLoop(std::move(run), engine::MainLoopDef{.paced = paced});
}

}  // namespace app
