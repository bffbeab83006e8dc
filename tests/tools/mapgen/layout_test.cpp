// Map looks: however the chain of steps runs (straight, turning, swaying, climbing), every robot and
// stray stands on its own island's floor, and the scenery around never holds a collider (it would shape
// the navmesh or catch a falling robot before the Killer does).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/mapgen/map_builder.h"
#include "tools/mapgen/recipe.h"

namespace mapgen {
namespace {

using Json = nlohmann::ordered_json;

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 PositionOf(const Json& node) {
    if (!node.contains("transform") || !node["transform"].contains("position")) return {};
    const Json& p = node["transform"]["position"];
    return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
}
V3 Plus(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
const Json& Child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name << " in " << node["name"];
    static const Json none = {{"children", Json::array()}};
    return none;
}

// True when the feet at `feet` stand on the floor of `island`, at least `margin` in from its edges.
::testing::AssertionResult OnFloor(const Json& island, V3 feet, double margin) {
    const Json& floor = Child(island, "Floor");
    const V3 centre = Plus(PositionOf(island), PositionOf(floor));
    const Json& size = floor["transform"]["scale"];
    const double top = centre.y + size[1].get<double>() / 2;
    if (std::fabs(feet.x - centre.x) > size[0].get<double>() / 2 - margin ||
        std::fabs(feet.z - centre.z) > size[2].get<double>() / 2 - margin || std::fabs(feet.y - top) > 1e-3)
        return ::testing::AssertionFailure()
               << "feet (" << feet.x << ", " << feet.y << ", " << feet.z << ") off the floor centred ("
               << centre.x << ", " << top << ", " << centre.z << ")";
    return ::testing::AssertionSuccess();
}

bool HoldsCollider(const Json& node) {
    for (const Json& c : node.value("components", Json::array()))
        if (c["type"] == "BoxCollider") return true;
    for (const Json& c : node.value("children", Json::array()))
        if (HoldsCollider(c)) return true;
    return false;
}

TEST(MapgenLayout, RobotsStandOnTheirIslandWhereverThePathLeadsAndSceneryIsOnlyDrawn) {
    MapRecipe recipe;
    recipe.steps = {{Shape::Box, "R R"},
                    {Shape::Open, "RaD"},
                    {Shape::Bridge, "R"},
                    {Shape::Wide, "RPRa"},
                    {Shape::Box, "X X X"}};
    double lastStepX[5] = {}, lastStepY[5] = {};
    for (Path path : {Path::Straight, Path::Left, Path::Right, Path::Zigzag, Path::Climb}) {
        for (const char* palette : {"teal", "sand", "lava", "night", "snow"}) {
            recipe.path = path;
            recipe.palette = palette;
            const Json map = BuildMap(recipe, "Map3", "Level 4");
            const Json& arena = Child(map, "Arena");
            const Json& steps = Child(map, "Steps");
            for (int i = 0; i < 5; ++i) {
                const Json& step = Child(steps, "Step" + std::to_string(i));
                const Json& island = Child(arena, "Island" + std::to_string(i));
                const Json& robots = Child(step, "Robots");
                const V3 base = Plus(PositionOf(step), PositionOf(robots));
                for (const Json& robot : robots["children"])
                    EXPECT_TRUE(OnFloor(island, Plus(base, PositionOf(robot)), 0.5))
                        << robot["name"] << " on path " << int(path) << ", " << palette;
                lastStepX[i] = PositionOf(step).x;
                lastStepY[i] = PositionOf(step).y;
            }
            for (const Json& stray : Child(map, "Strays")["children"]) {
                const std::string name = stray["name"];  // Stray-<step>-<k>
                const Json& island = Child(arena, "Island" + name.substr(6, 1));
                EXPECT_TRUE(OnFloor(island, PositionOf(stray), 0.5)) << name << " on path " << int(path);
            }
            EXPECT_FALSE(HoldsCollider(Child(arena, "Backdrop"))) << palette;
        }
        // The path shows: the last step has moved off the straight line, and the first stays put.
        EXPECT_EQ(lastStepX[0], 0);
        if (path != Path::Straight) {
            EXPECT_TRUE(lastStepX[1] != 0 || lastStepY[1] != lastStepY[0] || lastStepX[3] != 0) << int(path);
        }
    }
}

}  // namespace
}  // namespace mapgen
