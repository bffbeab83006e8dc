// Fuzz target: the values the game reads from the preference store. The input is a JSON object of
// stored keys and values (integers wrap to 32 bits, as a foreign or damaged store could hold them);
// the shipped main scene then starts over that store and runs its first frames: the catalogue picks
// the level's map, the player restores buttons and skin, the screens show the progress.
#include <cstdlib>

#include "engine/base/json.h"
#include "engine/content/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/world/world.h"
#include "fuzz_support.h"
#include "services/ads_manager.h"

namespace {

void Store(const std::string& key, const engine::Json& v) {
    using engine::Prefs;
    if (v.is_boolean())
        Prefs::SetInt(key, v.get<bool>() ? 1 : 0);
    else if (v.is_number_integer())
        Prefs::SetInt(key, int32_t(uint32_t(v.get<long long>())));
    else if (v.is_number_float())
        Prefs::SetFloat(key, float(v.get<double>()));
    else if (v.is_string())
        Prefs::SetString(key, v.get<std::string>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::InitOnce();
    static const bool opened = [] {
        const std::string dir = fuzz_support::TempFolder("zapper-fuzz-store");
        if (dir.empty()) return false;
        const bool file = engine::Prefs::Open(dir);
        // Registered after the store's state was built, so it runs first, then the folder goes.
        std::atexit([] { engine::Prefs::Close(); });
        return file;
    }();
    (void)opened;
    engine::Json doc = engine::Json::parse(fuzz_support::Text(data, size), nullptr, false, true);
    if (!doc.is_object()) return 0;
    engine::Prefs::DeleteAll();
    for (auto& [key, value] : doc.items())
        Store(key, value);
    engine::World world(engine::WorldDef{.seed = 1});
    Quovar::GameUtils::ParseAdsMode("none", Quovar::GameUtils::AdsManager::mode);
    if (engine::Resources::LoadScene("Scenes/Main").empty()) return 0;
    for (int frame = 0; frame < 10; ++frame)
        world.RunFrame(1.0 / 60);
    return 0;
}
