#include "core/resources_manager.h"

#include "core/data_manager.h"
#include "core/map.h"
#include "engine/content/resources.h"
#include "engine/platform/random.h"
#include "engine/render/texture.h"
#include "engine/world/world.h"
#include "player/character.h"

namespace Quovar {

namespace {
[[maybe_unused]] const bool resetForcedMap =
    engine::OnResetClassState(+[] { ResourcesManager::mapForRun.clear(); });
}

void ResourcesManager::Describe(engine::ClassBuilder<ResourcesManager>& c) {
    c.Field("faces", &ResourcesManager::faces);
    c.Field("Skin", &ResourcesManager::Skin);
    c.Field("colors", &ResourcesManager::colors);
    c.Field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom);
    c.Field("numberMaps", &ResourcesManager::numberMaps);
    c.Field("numberMapsBoss", &ResourcesManager::numberMapsBoss);
}

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    _maps.assign(size_t(std::max(0, numberMaps)), nullptr);
    _mapsBoss.assign(size_t(std::max(0, numberMapsBoss)), nullptr);
}

Map* ResourcesManager::GetMap() {
    if (!mapForRun.empty()) {
        Map* forced = engine::Resources::Load<Map>(mapForRun);
        if (!forced) engine::Log::Error("[RESOURCES] no map template at " + mapForRun);
        return forced;
    }
    if (DATAMANAGER && DATAMANAGER->GetBool("BossReady")) return GetMapBoss();
    if (mapLast) return mapLast.get();
    int num = (DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    if (num >= int(_maps.size())) num = engine::Random::Range(ignoreFirstMapRandom, numberMaps);
    mapLast = _GetMap(num);
    return mapLast.get();
}

Map* ResourcesManager::GetMapBoss() {
    if (mapLastBoss) return mapLastBoss.get();
    int num = DATAMANAGER ? DATAMANAGER->GetInt("LevelBoss") : 0;
    if (num >= numberMapsBoss) num = engine::Random::Range(0, numberMapsBoss);
    mapLastBoss = _GetMapBoss(num);
    return mapLastBoss.get();
}

namespace {
Map* LoadCached(std::vector<engine::Ref<Map>>& cache, int num, const std::string& path, const char* stem) {
    if (cache.empty()) {
        engine::Log::Error(std::string("[RESOURCES] no ") + stem + " templates are configured (count 0)");
        return nullptr;
    }
    int n = int(cache.size());
    size_t i = size_t(((num % n) + n) % n);
    if (!cache[i]) cache[i] = engine::Resources::Load<Map>(path + stem + std::to_string(i));
    return cache[i].get();
}
}  // namespace

Map* ResourcesManager::_GetMap(int num) {
    return LoadCached(_maps, num, PATH_MAP, "Map");
}
Map* ResourcesManager::_GetMapBoss(int num) {
    return LoadCached(_mapsBoss, num, PATH_MAPSBOSS, "MapBoss");
}

engine::Sprite* ResourcesManager::GetBossIcon() const {
    int levelBoss = DATAMANAGER ? DATAMANAGER->GetInt("LevelBoss") : 0;
    if (levelBoss >= numberMapsBoss)
        return engine::Resources::Load<engine::Sprite>("BossIcons/BossIconRandom");
    return engine::Resources::Load<engine::Sprite>("BossIcons/BossIcon" + std::to_string(levelBoss));
}

ENGINE_REGISTER_CLASS(ResourcesManager);

}  // namespace Quovar
