#include "app/run_loop.h"

#include <cstdio>
#include <optional>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/input/screen.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"
#include "player/player.h"
#include "services/ads_manager.h"

namespace app {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kScriptTailSeconds = 1.0;  // frames run after a script's last step when it has no quit

}  // namespace

int RunGame(const Options& o) {
    engine::AudioSystem::SetHeadless(o.headless);  // read when the world's audio starts
    engine::World world(engine::WorldDef{.seed = o.seed});
    // Program-wide switches go after the world: a new world resets class-wide state.
    Quovar::GameUtils::ParseAdsMode(o.adsMode, Quovar::GameUtils::AdsManager::mode);
    Quovar::Player::unlockAllForRun = o.unlockAll;
    engine::Screen::SetSize(o.width, o.height);

    std::optional<ScriptRunner> script;
    if (!o.scriptFile.empty()) {
        script.emplace();
        if (!script->Load(o.scriptFile)) return 2;
    }
    if (!o.headless) std::printf("Zapper: this build has no window yet; running headless.\n");

    if (engine::Resources::LoadScene("Scenes/Main").empty()) {
        std::fprintf(stderr, "zapper: the main scene (Scenes/Main) could not be loaded; run `zapper --check-content`\n");
        return 2;
    }

    double elapsed = 0;
    for (int frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (script) {
            if (!script->BeforeFrame(elapsed)) break;
            if (!o.frames && script->finished() && elapsed > script->lastStepTime() + kScriptTailSeconds) break;
        } else if (!o.frames && frame >= 600) {
            break;
        }
        world.RunFrame(kHeadlessFrame);
        elapsed += kHeadlessFrame;
    }
    world.Quit();
    if (!o.dumpFile.empty() && !WriteDump(o.dumpFile)) return 2;
    return 0;
}

}  // namespace app
