#include <climits>

#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/content/resources.h"
#include "engine/content/texture.h"
#include "support/game_scene.h"

using Quovar::Map;

namespace {

class CatalogueTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        WriteContent("Maps/Map2.json", R"({"components": [{"type": "Map"}]})");
        WriteContent("MapsBoss/MapBoss1.json", R"({"components": [{"type": "Map"}]})");
        WriteContent("MapsBoss/MapBoss2.json", R"({"components": [{"type": "Map"}]})");
        BuildScene(false);
    }
    // A fresh catalogue with these counts (the scene's own was made with 2 maps and 1 boss map).
    Quovar::ResourcesManager* Catalogue(int maps, int bossMaps, int ignoreFirst = 0) {
        engine::GameObject* go = engine::GameObject::Create("Catalogue");
        go->SetActive(false);
        auto* rm = go->AddComponent<Quovar::ResourcesManager>();
        rm->numberMaps = maps;
        rm->numberMapsBoss = bossMaps;
        rm->ignoreFirstMapRandom = ignoreFirst;
        go->SetActive(true);
        return rm;
    }
    std::string Name(Map* m) { return m ? m->name() : "none"; }
};

TEST_F(CatalogueTest, LevelsPlayTheMapsInOrderThenAtRandomKeptUntilAWin) {
    auto* rm = Catalogue(3, 3, 1);
    EXPECT_EQ(Name(rm->GetMap()), "Map0");
    data->NextLevel();
    rm->mapLast = nullptr;  // what a win does
    EXPECT_EQ(Name(rm->GetMap()), "Map1");
    data->SetInt(Quovar::StoredKeys::LEVEL, 4);  // past the last map
    rm->mapLast = nullptr;
    std::string drawn = Name(rm->GetMap());
    EXPECT_TRUE(drawn == "Map1" || drawn == "Map2") << drawn;  // from ignoreFirstMapRandom up
    for (int retry = 0; retry < 5; ++retry)
        EXPECT_EQ(Name(rm->GetMap()), drawn);  // a loss keeps it
}

TEST_F(CatalogueTest, BossMapsWhileBossReadyAndTheirIcons) {
    auto* rm = Catalogue(3, 3);
    rm->GetMap();  // a normal map is remembered
    data->SetBool("BossReady", true);
    data->SetInt("LevelBoss", 2);
    EXPECT_EQ(Name(rm->GetMap()), "MapBoss2");
    data->SetInt("LevelBoss", 3);
    rm->mapLastBoss = nullptr;
    std::string drawn = Name(rm->GetMap());
    EXPECT_EQ(drawn.rfind("MapBoss", 0), 0u) << drawn;
    engine::LogCapture log;
    rm->GetBossIcon();
    EXPECT_TRUE(log.Contains("BossIconRandom"));  // missing in this content: its path is what was asked
}

TEST_F(CatalogueTest, ATemplateLoadedOnceIsNotReadAgain) {
    auto* rm = Catalogue(3, 1);
    Map* first = rm->_GetMap(1);
    int reads = engine::Resources::FileReadCount();
    EXPECT_EQ(rm->_GetMap(1), first);
    EXPECT_EQ(rm->_GetMap(4), first);  // modulo the count
    EXPECT_EQ(engine::Resources::FileReadCount(), reads);
}

TEST_F(CatalogueTest, NoConfiguredMapsIsReportedNotACrash) {
    auto* rm = Catalogue(0, 0);
    engine::LogCapture log;
    EXPECT_EQ(rm->GetMap(), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

// Counts from content are clamped to what the catalogue can hold, with one line each, before the caches
// are sized: numberMaps 2147483647 once asked for 16 GB.
TEST_F(CatalogueTest, CountsOutsideTheirRangeAreClampedWithALogLine) {
    struct Case {
        const char* what;
        int maps, bossMaps, ignoreFirst;
        int wantMaps, wantBossMaps, wantIgnoreFirst;
        int lines;
    };
    const Case cases[] = {
        {"in range", 3, 1, 2, 3, 1, 2, 0},
        {"INT_MAX maps", INT_MAX, 1, 0, Quovar::ResourcesManager::MAX_MAPS, 1, 0, 1},
        {"negative counts", -4, INT_MIN, 0, 0, 0, 0, 2},
        {"random maps from past the last one", 3, 1, 7, 3, 1, 2, 1},
        {"random maps from below zero", 3, 1, -1, 3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        auto* rm = Catalogue(c.maps, c.bossMaps, c.ignoreFirst);
        EXPECT_EQ(rm->numberMaps, c.wantMaps);
        EXPECT_EQ(rm->numberMapsBoss, c.wantBossMaps);
        EXPECT_EQ(rm->ignoreFirstMapRandom, c.wantIgnoreFirst);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "[RESOURCES]"), c.lines);
        if (c.wantMaps == 3) {
            data->SetInt(Quovar::StoredKeys::LEVEL, 4);  // a random map from the clamped range
            EXPECT_NE(rm->GetMap(), nullptr);
        }
    }
}

// A damaged store's level below 1 plays the first map; INT_MIN once overflowed computing the map number.
TEST_F(CatalogueTest, AStoredLevelBelowTheFirstPlaysTheFirstMap) {
    auto* rm = Catalogue(3, 1);
    for (int level : {0, -7, INT_MIN}) {
        SCOPED_TRACE(level);
        data->SetInt(Quovar::StoredKeys::LEVEL, level);
        rm->mapLast = nullptr;
        EXPECT_EQ(Name(rm->GetMap()), "Map0");
    }
}

}  // namespace
