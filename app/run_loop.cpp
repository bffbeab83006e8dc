#include "app/run_loop.h"

#include <cstdio>

#include "engine/content/resources.h"
#include "engine/input/screen.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"
#include "services/ads_manager.h"

namespace app {

int RunGame(const Options& o) {
    engine::World world(engine::WorldDef{.seed = o.seed});
    Quovar::GameUtils::ParseAdsMode(o.adsMode, Quovar::GameUtils::AdsManager::mode);
    engine::Screen::SetSize(o.width, o.height);

    if (!o.headless) std::printf("Zapper: no window yet in this build; running headless.\n");

    if (engine::Resources::LoadScene("Scenes/Main").empty()) {
        std::fprintf(stderr, "zapper: the main scene (Scenes/Main) could not be loaded; run `zapper --check-content`\n");
        return 2;
    }
    const int frames = o.frames.value_or(600);
    for (int i = 0; i < frames; ++i) world.RunFrame(1.0 / 60.0);
    world.Quit();
    return 0;
}

}  // namespace app
