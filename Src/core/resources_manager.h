// ResourcesManager: the level catalogue. Chooses the map template for the level to play (normal maps in
// order, then at random from ignoreFirstMapRandom; boss maps while "BossReady"), loads map templates and
// boss icons by path, and holds the shared face, colour and skin tables.
#pragma once

#include <string>
#include <vector>

#include "core/a_resources_manager.h"
#include "engine/math/vector.h"

namespace engine {
class Sprite;
}

namespace Quovar {

class Map;
class Character;

class ResourcesManager : public AResourcesManager {
    ENGINE_CLASS(ResourcesManager, AResourcesManager)

    static inline const std::string PATH_MAP = "Maps/";
    static inline const std::string PATH_MAPSBOSS = "MapsBoss/";
    // Counts above this are content mistakes; Awake clamps numberMaps and numberMapsBoss to it (and
    // ignoreFirstMapRandom to the maps there are), with a log line.
    static constexpr int MAX_MAPS = 1000;

    std::vector<engine::Ref<engine::GameObject>> faces;
    std::vector<engine::Ref<Character>> Skin;
    std::vector<engine::Color> colors;
    int ignoreFirstMapRandom = 0;
    int numberMaps = 0;
    int numberMapsBoss = 0;
    engine::Ref<Map> mapLast;
    engine::Ref<Map> mapLastBoss;

    void Awake() override;

    // For one run (the program's --map): every level builds this template ("Maps/Map7").
    static inline std::string mapForRun;

    Map* GetMap();
    Map* GetMapBoss();
    Map* _GetMap(int num);
    Map* _GetMapBoss(int num);
    engine::Sprite* GetBossIcon() const;

    static void Describe(engine::ClassBuilder<ResourcesManager>& c);

private:
    std::vector<engine::Ref<Map>> _maps;
    std::vector<engine::Ref<Map>> _mapsBoss;
};

}  // namespace Quovar
