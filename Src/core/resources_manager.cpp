/*
 * Chooses the map template to play and loads it through one cache for normal maps and one for boss
 * maps. GetMap tries a forced path, then a due boss, then the map already chosen, and only then
 * works one out from the saved level. Awake has to run first, since it brings the configured
 * counts into range and sizes the caches from them.
 */
#include "core/resources_manager.h"

#include <algorithm>
#include <string>

#include "core/data_manager.h"
#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/base/random.h"
#include "engine/content/resources.h"
#include "engine/content/texture.h"
#include "engine/world/instantiate.h"
#include "player/character.h"

namespace Quovar {

namespace {
// Without this a map forced for one run would still be forced after a reset.
[[maybe_unused]] const bool resetForcedMap =
    engine::OnResetClassState(+[] { ResourcesManager::mapForRun.clear(); });
}

void ResourcesManager::Describe(engine::ClassBuilder<ResourcesManager>& c) {
    c.Field("faces", &ResourcesManager::faces);
    c.Field("Skin", &ResourcesManager::Skin);
    c.Field("colors", &ResourcesManager::colors);
    c.Field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom).Range(0, MAX_MAPS);
    c.Field("numberMaps", &ResourcesManager::numberMaps).Range(0, MAX_MAPS);
    c.Field("numberMapsBoss", &ResourcesManager::numberMapsBoss).Range(0, MAX_MAPS);
}

namespace {
// `value` brought into lo..hi, with a line naming the field when it was outside.
int Clamped(const char* field, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int clamped = std::clamp(value, lo, hi);
    engine::Log::Error(std::string("[RESOURCES] ") + field + " " + std::to_string(value) + " is outside " +
                       std::to_string(lo) + ".." + std::to_string(hi) + ": " + std::to_string(clamped) +
                       " is used");
    return clamped;
}
}  // namespace

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    // The caches are sized from content: a mistyped count must not ask for gigabytes.
    numberMaps = Clamped("numberMaps", numberMaps, 0, MAX_MAPS);
    numberMapsBoss = Clamped("numberMapsBoss", numberMapsBoss, 0, MAX_MAPS);
    // Uses numberMaps after its own clamping, so the order matters. With 30 maps a value of 40
    // becomes 29, which leaves one map to draw from. The max keeps the upper bound at 0 when there
    // are no maps, as std::clamp needs lo <= hi.
    ignoreFirstMapRandom =
        Clamped("ignoreFirstMapRandom", ignoreFirstMapRandom, 0, std::max(0, numberMaps - 1));
    // Slots start null and are loaded on first use.
    _maps.assign(size_t(numberMaps), nullptr);
    _mapsBoss.assign(size_t(numberMapsBoss), nullptr);
}

Map* ResourcesManager::GetMap() {
    // A forced map bypasses the boss check and the caches. If it fails to load, null is returned
    // rather than another map.
    if (!mapForRun.empty()) {
        Map* forced = engine::Resources::Load<Map>(mapForRun);
        if (!forced) engine::Log::Error("[RESOURCES] no map template at " + mapForRun);
        return forced;
    }
    // Tested before mapLast, so a remembered normal map cannot hide a boss level that is due.
    if (DATAMANAGER && DATAMANAGER->GetBool(StoredKeys::BOSS_READY)) return GetMapBoss();
    if (mapLast) return mapLast.get();
    // Saved levels count from 1 and templates from 0: level 1 plays Map0.
    int num = (DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    // Past the last template the map is drawn at random, leaving out the first
    // ignoreFirstMapRandom ones. Keeping the draw in mapLast makes later calls return the same
    // map.
    if (num >= int(_maps.size())) num = engine::Random::Range(ignoreFirstMapRandom, numberMaps);
    mapLast = _GetMap(num);
    return mapLast.get();
}

Map* ResourcesManager::GetMapBoss() {
    if (mapLastBoss) return mapLastBoss.get();
    // The boss count starts at 0, so it serves as the index without the subtraction GetMap makes.
    int num = DATAMANAGER ? DATAMANAGER->GetInt(StoredKeys::LEVEL_BOSS) : 0;
    if (num >= numberMapsBoss) num = engine::Random::Range(0, numberMapsBoss);
    mapLastBoss = _GetMapBoss(num);
    return mapLastBoss.get();
}

namespace {
Map* LoadCached(std::vector<engine::Ref<Map>>& cache, int num, const std::string& path, const char* stem) {
    // Also keeps the modulo below from dividing by zero.
    if (cache.empty()) {
        engine::Log::Error(std::string("[RESOURCES] no ") + stem + " templates are configured (count 0)");
        return nullptr;
    }
    int n = int(cache.size());
    // Wraps any number into the cache, negative ones included, since % keeps the sign in C++. With
    // 30 slots, 30 gives 0 and -1 gives (-1 + 30) % 30 = 29.
    size_t i = size_t(((num % n) + n) % n);
    // A failed load leaves the slot null, so the next request tries again.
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
    int levelBoss = DATAMANAGER ? DATAMANAGER->GetInt(StoredKeys::LEVEL_BOSS) : 0;
    // The same bound as in GetMapBoss: from here on the boss is drawn at random, so no numbered
    // icon could be promised.
    if (levelBoss >= numberMapsBoss)
        return engine::Resources::Load<engine::Sprite>("BossIcons/BossIconRandom");
    return engine::Resources::Load<engine::Sprite>("BossIcons/BossIcon" + std::to_string(levelBoss));
}

ENGINE_REGISTER_CLASS(ResourcesManager);

}  // namespace Quovar
