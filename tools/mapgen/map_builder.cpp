/*
 * Turns a level recipe into the JSON tree of a map and prints that tree as text. BuildMap walks
 * the recipe's steps twice, first for the islands and the allies on them, then for the step nodes
 * with the hostile robots; both passes take shape and offset from the same helpers, so robots
 * stand on the floor built for them. One Dice, seeded with the map's name, is handed from the
 * islands to the clouds to the backdrop, so the order of those calls is part of the result.
 * FormatJson then lays the finished tree out with its own spacing rules.
 */
#include "tools/mapgen/map_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "tools/mapgen/json_parts.h"
#include "tools/mapgen/scenery.h"

namespace mapgen {
namespace {

// Island sizes: width across, depth along the chain. Steps stand 20 apart along +Z.
constexpr float kStepSpacing = 20;
// Step nodes stand this far above the floor, and StepNode lowers their Robots child by the same
// amount, so the robots' feet come back to floor level.
constexpr float kEyeHeight = 1.45f;
// Two less than kStepSpacing, which leaves a gap of 2 between one ordinary island and the next.
constexpr float kIslandDepth = 18;

}  // namespace

// BuildMap dereferences the palette it looks up without a test, so a recipe's palette name has to
// pass here first.
bool KnownPalette(const std::string& name) {
    return FindPalette(name) != nullptr;
}

namespace {

// Where the chain puts step i: sideways (x) and up (y) from a straight line along +Z. The robots keep
// their places relative to their step, so a turn or a climb changes the look, not the fight.
struct Offset {
    float x = 0, y = 0;
};
// Step 0 gets no offset on any path, which the boss relies on, as its position is fixed. Right
// puts step 3 at x = 13.5 and Climb puts it at y = 4.8; Zigzag goes 0, 6.3, 0, -6.3 and starts
// again. The index must not be negative, or i % 4 would read outside kSway.
Offset StepOffset(Path path, int i) {
    constexpr float kTurn = 4.5f, kClimb = 1.6f;
    switch (path) {
        case Path::Left:
            return {-kTurn * float(i), 0};
        case Path::Right:
            return {kTurn * float(i), 0};
        case Path::Zigzag: {
            static const float kSway[] = {0, 1, 0, -1};
            return {1.4f * kTurn * kSway[i % 4], 0};
        }
        case Path::Climb:
            return {0, kClimb * float(i)};
        case Path::Straight:
            break;
    }
    return {};
}

// Walls, props, allies and the spread of the robots are all worked out from this width, so a
// change here moves them together.
float IslandWidth(Shape s) {
    switch (s) {
        case Shape::Wide:
            return 18;
        case Shape::Bridge:
            return 7;
        default:
            return 12;
    }
}
bool HasWalls(Shape s) {
    return s == Shape::Box || s == Shape::Wide;
}

Json Island(int i, const StepRecipe& step, const Palette& palette, Dice& dice, float depth, float zCentre,
            Offset at) {
    const float w = IslandWidth(step.shape);
    Json children = Json::array();
    // The floor's top face is at y = 0 (-0.2 plus half of 0.4), the level at which robots and
    // props are placed. The cliff under it runs from -0.4 down to -2.8 and has no collider.
    children.push_back(Box("Floor", Vec(0, -0.2f, zCentre), Vec(w, 0.4f, depth), palette.floor, true, false));
    children.push_back(
        Box("Cliff", Vec(0, -1.6f, zCentre), Vec(w - 0.6f, 2.4f, depth - 0.6f), palette.side, false, false));
    if (HasWalls(step.shape)) {
        // The walls' outer faces are flush with the floor's edge: on a floor 12 wide a wall is
        // centred at 5.8 and spans 5.6 to 6. Being 2 shorter than the island, they leave 1 unit
        // open at both ends.
        for (int side : {-1, 1})
            children.push_back(Box(side < 0 ? "WallL" : "WallR", Vec(side * (w / 2 - 0.2f), 0.4f, zCentre),
                                   Vec(0.4f, 0.8f, depth - 2), palette.wall, true));
    }
    // Props along the sides, clear of the middle lane where the robots walk at the player.
    const int props = step.shape == Shape::Bridge ? 0 : step.shape == Shape::Open ? 2 : 3;
    // Adding i swaps the starting side from one island to the next and shifts which of the three
    // palette props comes first. A floor 12 wide puts props at x = -4.6 or 4.6.
    for (int k = 0; k < props; ++k) {
        const int side = (k + i) % 2 == 0 ? -1 : 1;
        const float x = side * (w / 2 - 1.4f);
        // Every prop takes two rolls, this one and then its angle. Another roll, or another prop,
        // changes everything placed later in the map.
        const float z = zCentre + dice.Range(-depth / 2 + 2, depth / 2 - 1.5f);
        const std::string kind = step.shape == Shape::Open ? "cone" : palette.props[(k + i) % 3];
        children.push_back(Prop(kind, "Prop" + std::to_string(k), x, z, Round(dice.Range(0, 90))));
    }
    Json island = {{"name", "Island" + std::to_string(i)}};
    // This moves the island sideways and up only; its distance along the chain is already in the
    // children's positions through zCentre. With no offset the transform is left out, to keep the
    // file short.
    if (at.x != 0 || at.y != 0) island["transform"] = {{"position", Vec(at.x, at.y, 0)}};
    island["children"] = children;
    return island;
}

Json Clouds(Dice& dice, float length) {
    Json clouds = Json::array();
    // Clouds alternate between left and right, 12 to 26 units out from the centre line, and their
    // z range grows with the chain. One size roll scales both puffs of a cloud, so they keep their
    // proportions.
    for (int k = 0; k < 5; ++k) {
        const float s = dice.Range(0.8f, 1.6f);
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        Json cloud = {
            {"name", "Cloud" + std::to_string(k)},
            {"transform",
             {{"position", Vec(side * dice.Range(12, 26), dice.Range(6, 16), dice.Range(10, length + 40))}}}};
        cloud["children"] =
            Json::array({Box("Puff", Vec(0, 0, 0), Vec(4 * s, 1.4f * s, 2.2f * s), "Cloud", false, false),
                         Box("Puff2", Vec(1.6f * s, 0.5f * s, 0.3f), Vec(2.6f * s, 1.4f * s, 1.8f * s),
                             "Cloud", false, false)});
        // Box writes the mesh "Cube", so it is replaced here. Index 0 is the renderer because
        // MeshNode puts it first.
        for (Json& puff : cloud["children"])
            puff["components"][0]["mesh"] = "Sphere";
        clouds.push_back(cloud);
    }
    return {{"name", "Sky"}, {"children", clouds}};
}

// A robot node of kind `letter`, feet at (x, 0, z) of its parent, facing the player (-Z).
Json RobotNode(char letter, const std::string& name, float x, float z) {
    Json node = {{"name", name}, {"transform", {{"position", Vec(x, 0, z)}, {"rotation", Vec(0, 180, 0)}}}};
    // Plain robots, D and allies share one template and differ by an override, as do P and H. A
    // letter not listed becomes a plain robot instead of an error.
    switch (letter) {
        case 'D':
            node["template"] = "Prefabs/Robot";
            node["overrides"] = {{"", {{"Enemy", {{"dangerBase", true}}}}}};
            break;
        case 'S':
            node["template"] = "Prefabs/RobotSono";
            break;
        case 'P':
            node["template"] = "Prefabs/RobotSpawner";
            break;
        case 'H':
            node["template"] = "Prefabs/RobotSpawner";
            node["overrides"] = {{"", {{"Spawner", {{"hardSpawner", true}}}}}};
            break;
        case 'X':
            node["template"] = "Prefabs/RobotSpider";
            break;
        case 'a':
            node["template"] = "Prefabs/Robot";
            node["overrides"] = {{"", {{"Enemy", {{"isAlly", true}}}}}};
            break;
        default:
            node["template"] = "Prefabs/Robot";
            break;
    }
    return node;
}

// The map's robot colours: the palette's body, the map's own accent (every kind shares the base model).
struct RobotTint {
    std::string body, accent;
};
// The names RobotBody and RobotAccent write no override, so those parts keep what the prefab gives
// them. The part paths must exist in every robot template that RobotNode can pick.
void Tint(Json& robot, const RobotTint& tint) {
    if (tint.body != "RobotBody")
        for (const char* part : {"Model/Body/Torso", "Model/LegL/Foot", "Model/LegR/Foot"})
            robot["overrides"][part] = {{"MeshRenderer", {{"materials", Material(tint.body)}}}};
    if (tint.accent != "RobotAccent")
        for (const char* part : {"Model/Body/ChestPanel", "Model/Body/ArmL/Fist", "Model/Body/ArmR/Fist",
                                 "Model/Body/Head/AntennaL/Ball", "Model/Body/Head/AntennaR/Ball"})
            robot["overrides"][part] = {{"MeshRenderer", {{"materials", Material(tint.accent)}}}};
}

// The robot walks at `pace` instead of its prefab's speed (on top of its kind's own overrides).
void SetPace(Json& robot, float pace) {
    // Indexing creates the levels that are missing and keeps those already there, so a D robot
    // still has its dangerBase beside the new speed.
    robot["overrides"][""]["NavMeshAgent"]["speed"] = pace;
}

Json StepNode(int i, const StepRecipe& step, std::optional<float> pace, Offset at, const RobotTint& tint) {
    Json robots = Json::array();
    std::string fight;
    // Allies are left out here because BuildMap places them itself, under Strays; they must not
    // widen the row of hostile robots.
    for (char c : step.robots)
        if (c != 'a') fight += c;
    const int n = int(fight.size());
    const float w = IslandWidth(step.shape);
    // Robots stand 2.2 apart, or closer when the row would come within 1.5 of the island's edges.
    // Six on a width of 12 get 9 / 5 = 1.8 and stand from x = -4.5 to 4.5; a single robot gets 0,
    // which avoids dividing by zero.
    const float gap = n > 1 ? std::min(2.2f, (w - 3.0f) / float(n - 1)) : 0;
    for (int k = 0; k < n; ++k) {
        const float x = (float(k) - float(n - 1) / 2) * gap;
        // Every second robot stands 1.4 further back, so a tight row does not become a solid line.
        // Rows of more than four come 0.8 nearer: 11.7 and 13.1 instead of 12.5 and 13.9.
        const float z = 12.5f + (k % 2 == 0 ? 0.0f : 1.4f) - (n > 4 ? 0.8f : 0.0f);
        Json robot =
            RobotNode(fight[size_t(k)], "Robot-" + std::to_string(i) + "-" + std::to_string(k + 1), x, z);
        // Keys are written in the order they are added, so swapping these two calls would change
        // the text of the map files.
        if (pace) SetPace(robot, *pace);
        Tint(robot, tint);
        robots.push_back(robot);
    }
    // On a climbing path step 2 stands at y = 3.2 + 1.45 = 4.65, and the Robots child brings the
    // robots back to 3.2, the height of that island's floor.
    return {{"name", "Step" + std::to_string(i)},
            {"transform", {{"position", Vec(at.x, at.y + kEyeHeight, kStepSpacing * float(i))}}},
            {"components", Json::array({{{"type", "Step"}}})},
            {"children", Json::array({{{"name", "Robots"},
                                       {"transform", {{"position", Vec(0, -kEyeHeight, 0)}}},
                                       {"children", robots}}})}};
}

// The step as built: newcomers land up to 7 units sideways, so a spawner (and the boss, which spawns)
// needs a wide island to throw them onto.
StepRecipe Shaped(const StepRecipe& step, bool boss) {
    // Works on a copy, so the recipe keeps its own shape. BuildMap calls this for the island and
    // again for the step, and both must use it, or the robots would be spread over a width that
    // was not built.
    StepRecipe shaped = step;
    if (boss || step.robots.find_first_of("PH") != std::string::npos) shaped.shape = Shape::Wide;
    return shaped;
}

// The materials and horns of one boss. hornScale multiplies the base size 0.25, 0.5, 0.25 used in
// BossNode and has no effect when horns is false.
struct BossLook {
    const char* body;
    const char* accent;
    const char* screen;
    bool horns;
    float hornScale[3];
};
// A recipe's look is the row number here, and it also picks the icon BossIcon<look> and, for row
// 1, the crown. Add new rows at the end, since moving one would separate it from its icon.
const BossLook kBossLooks[] = {
    {"BossBody", "BossAccent", "BossScreen", true, {1, 1, 1}},
    {"BossBodyPurple", "BossAccentGold", "BossScreenGreen", false, {1, 1, 1}},
    {"BossBodyGrey", "BossAccentOrange", "BossScreenYellow", true, {0.35f, 2.2f, 0.35f}},
    {"BossBodyGreen", "BossAccentWhite", "BossScreenCyan", true, {1.6f, 0.7f, 1.6f}},
};

}  // namespace

int BossLookCount() {
    return int(std::size(kBossLooks));
}

namespace {

Json BossNode(const BossRecipe& boss) {
    // The index is not checked here: look must be from 0 to BossLookCount() - 1.
    const BossLook& look = kBossLooks[boss.look];
    Json overrides = {
        {"",
         {{"Boss",
           {{"hp", boss.hp},
            {"bossIconSprite", {{"asset", "BossIcons/BossIcon" + std::to_string(boss.look)}}}}}}}};
    for (const char* part :
         {"Model/Body/Back", "Model/Body/SideL", "Model/Body/SideR", "Model/Body/Top", "Model/Body/Bottom",
          "Model/Body/Door/Panel", "Model/LegL/Foot", "Model/LegR/Foot"})
        overrides[part] = {{"MeshRenderer", {{"materials", Material(look.body)}}}};
    for (const char* part : {"Model/Body/Door/Stripe", "Model/Body/ArmL/Fist", "Model/Body/ArmR/Fist"})
        overrides[part] = {{"MeshRenderer", {{"materials", Material(look.accent)}}}};
    overrides["Model/Body/Head/Screen"] = {{"MeshRenderer", {{"materials", Material(look.screen)}}}};
    for (const char* horn : {"Model/Body/Head/HornL", "Model/Body/Head/HornR"}) {
        // Hidden horns are switched off rather than removed, since they belong to the prefab. Only
        // the height factor decides whether a scale is written, so a row that resizes the horns
        // needs a height other than 1. The last row gives 0.4, 0.35, 0.4.
        if (!look.horns)
            overrides[horn] = {{"active", false}};
        else if (look.hornScale[1] != 1)
            overrides[horn] = {{"transform",
                                {{"scale", Vec(look.hornScale[0] * 0.25f, look.hornScale[1] * 0.5f,
                                               look.hornScale[2] * 0.25f)}}}};
    }
    // At z = 17 the boss stands behind the robots, which reach 13.9 at most, and still on the
    // first island, which runs to z = 22 on a boss map.
    Json node = {
        {"//",
         "The boss throws a robot in front of it now and then; the charge glows over its head, where "
         "they come out."},
        {"template", "Prefabs/Boss"},
        {"name", "Boss"},
        {"transform", {{"position", Vec(0.8f, 0, 17)}, {"rotation", Vec(0, 180, 0)}}},
        {"overrides", overrides}};
    // fxSpawn refers to the SpawnCharge child added below by its path, so the names Boss and
    // SpawnCharge must change together with it. That child starts inactive.
    node["components"] = Json::array({{{"type", "Spawner"},
                                       {"enemiesToSpawn", Json::array({{{"asset", "Prefabs/Robot"}}})},
                                       {"spawnDelay", boss.spawnEvery},
                                       {"firstSpawn", boss.firstSpawn},
                                       {"hardSpawner", false},
                                       {"fxSpawn", {{"ref", "Boss/SpawnCharge"}}},
                                       {"animSpawn", true},
                                       {"spawnFront", true}}});
    Json sparks = {{"type", "ParticleSystem"},
                   {"duration", 1},
                   {"looping", true},
                   {"playOnAwake", true},
                   {"startLifetime", {{"min", 0.15}, {"max", 0.35}}},
                   {"startSpeed", {{"min", 2}, {"max", 4}}},
                   {"startSize", {{"min", 0.08}, {"max", 0.16}}},
                   {"startColor", Json::array({0.7, 0.95, 1, 1})},
                   {"simulationSpace", "Local"},
                   {"rateOverTime", 80},
                   {"shape", "Sphere"},
                   {"shapeRadius", 0.5},
                   {"additive", true}};
    Json glow = {{"name", "Glow"},
                 {"transform", {{"scale", 1.1}}},
                 {"components", Json::array({Renderer("Sphere", "SpawnCharge", false)})}};
    node["children"] = Json::array(
        {{{"name", "SpawnCharge"},
          {"active", false},
          {"transform", {{"position", Vec(0, 4.4f, 0)}}},
          {"children", Json::array({glow, {{"name", "Sparks"}, {"components", Json::array({sparks})}}})}}});
    if (boss.look == 1) {
        // The crowned boss: a gold crown where the horns would be.
        Json crown = Json::array();
        // Five cones 72 degrees apart on an oval 0.38 wide and 0.3 deep, counted from the centre;
        // the first is at x = 0, z = 0.3.
        for (int k = 0; k < 5; ++k) {
            const float a = float(k) * 72.0f * 3.14159265f / 180.0f;
            Json spike = {{"name", "Spike" + std::to_string(k)},
                          {"transform",
                           {{"position", Vec(0.38f * std::sin(a), 0.25f, 0.3f * std::cos(a))},
                            {"scale", Vec(0.18f, 0.35f, 0.18f)}}},
                          {"components", Json::array({Renderer("Cone", "BossAccentGold")})}};
            crown.push_back(spike);
        }
        node["children"].push_back(
            {{"name", "Crown"}, {"transform", {{"position", Vec(0, 3.95f, 0)}}}, {"children", crown}});
    }
    return node;
}

}  // namespace

nlohmann::ordered_json BuildMap(const MapRecipe& recipe, const std::string& name, const std::string& title) {
    const Palette& palette = *FindPalette(recipe.palette);  // the recipe reader knows the palettes
    // Seeding with the name gives every map its own layout that stays the same from run to run;
    // renaming a map rearranges its props and clouds.
    Dice dice(name);
    const RobotTint tint{palette.robotBody, RobotAccent(name)};
    const bool boss = recipe.boss.has_value();
    bool sono = false;
    // One S robot anywhere in the map turns addSono on, unless the recipe sets it itself.
    for (const StepRecipe& s : recipe.steps)
        sono |= s.robots.find('S') != std::string::npos;
    const int n = int(recipe.steps.size());
    const float length = kStepSpacing * float(n);

    Json islands = Json::array();
    Json strays = Json::array();
    for (int i = 0; i < n; ++i) {
        const StepRecipe& step = recipe.steps[size_t(i)];
        // A boss island is deep enough for the boss behind its robots.
        const float depth = boss ? 24 : kIslandDepth;
        // Step i stands at z = 20 * i, 2 units in from the island's near edge. An ordinary island
        // reaches from 2 before the step to 16 after it, a boss island from 2 before to 22 after.
        const float zCentre = kStepSpacing * float(i) + (boss ? 10 : 7);
        const StepRecipe shaped = Shaped(step, boss);
        const Offset at = StepOffset(recipe.path, i);
        islands.push_back(Island(i, shaped, palette, dice, depth, zCentre, at));
        int k = 0;
        for (char c : step.robots) {
            if (c != 'a') continue;
            const float side = k % 2 == 0 ? -1.0f : 1.0f;
            // Allies stand near the edges, first left and then right: x = -3.8 and 3.8 on a width
            // of 12. They hang under the map's root, not under their step, so the island's offset
            // has to be added to their position.
            const float x = side * (IslandWidth(shaped.shape) / 2 - 2.2f);
            Json stray = RobotNode('a', "Stray-" + std::to_string(i) + "-" + std::to_string(++k), x + at.x,
                                   kStepSpacing * float(i) + 8.0f);
            // RobotNode sets the height to 0, which would leave an ally below its island on a
            // climbing path.
            stray["transform"]["position"][1] = Round(at.y);
            Tint(stray, tint);
            strays.push_back(stray);
        }
    }
    Json arena = Json::array();
    // The trigger fills y = -4 to -3, just under the cliffs of an island that has not climbed, and
    // reaches 40 units past both ends of the chain: z = -40 to 100 for three steps.
    arena.push_back(
        {{"//", "Below the islands: hostile robots and allies that fall off are removed here."},
         {"name", "Killer"},
         {"transform", {{"position", Vec(0, -3.5f, length / 2)}}},
         {"components",
          Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(120, 1, length + 80)}},
                       {{"type", "Killer"}}})}});
    for (Json& island : islands)
        arena.push_back(island);
    arena.push_back(Clouds(dice, length));
    // The scenery keeps clear of the islands: it follows the chain's turns, step by step.
    const Path path = recipe.path;
    arena.push_back(Backdrop(palette, dice, length, [path](float z) {
        // Picks the step nearest to z: 29 gives step 1 and 31 gives step 2. The clamp keeps places
        // before the first step at 0, as StepOffset needs.
        const int i = std::clamp(int(std::lround(z / kStepSpacing)), 0, 1000);
        return StepOffset(path, i).x;
    }));
    arena.push_back(SkyNode(palette));

    Json steps = Json::array();
    for (int i = 0; i < n; ++i) {
        steps.push_back(StepNode(i, Shaped(recipe.steps[size_t(i)], boss), recipe.pace,
                                 StepOffset(recipe.path, i), tint));
    }

    // The refs Steps and Boss must match the names of the nodes added to the children further
    // down.
    Json map = {{"type", "Map"},
                {"powerLimit", recipe.charges},
                {"parSeconds", recipe.par},
                {"stepsParent", {{"ref", "Steps"}}},
                {"addSono", recipe.addSono.value_or(sono)}};
    if (boss) map["boss"] = {{"ref", "Boss"}};
    Json doc = {
        {"//", title + (recipe.about.empty() ? "" : ": " + recipe.about) +
                   ". Made by tools/mapgen from tools/mapgen/levels.json: edit the recipe, not this file."},
        {"name", name},
        {"components",
         Json::array({map, {{"type", "NavMeshSurface"}, {"agentRadius", 0.35}, {"agentHeight", 1.5}}})}};
    Json children =
        Json::array({{{"name", "Arena"}, {"children", arena}}, {{"name", "Steps"}, {"children", steps}}});
    // The Strays node is written only when the map has allies, so other maps carry no empty group.
    if (!strays.empty()) children.push_back({{"name", "Strays"}, {"children", strays}});
    if (boss) children.push_back(BossNode(*recipe.boss));
    doc["children"] = children;
    return doc;
}

namespace {
// One line, with the spacing of our hand-written content: {"a": 1, "b": [0, 1.5]}.
std::string Inline(const nlohmann::ordered_json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole floats lose their fraction, so 18.0 prints as 18, and the -0.0 that a Left path
        // gives its first step prints as 0. Other floats keep six significant digits, which fit
        // easily in the buffer.
        if (d == std::floor(d) && std::fabs(d) < 1e9) return std::to_string(static_cast<long long>(d));
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", d);
        return text;
    }
    if (v.is_object()) {
        std::string out = "{";
        for (auto& [key, value] : v.items()) {
            // A length above 1 means something already follows the opening bracket, so a comma is
            // due.
            if (out.size() > 1) out += ", ";
            out += nlohmann::ordered_json(key).dump() + ": " + Inline(value);
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (const auto& value : v) {
            if (out.size() > 1) out += ", ";
            out += Inline(value);
        }
        return out + "]";
    }
    return v.dump();
}

void Write(const nlohmann::ordered_json& v, int indent, std::string& out) {
    const std::string flat = Inline(v);
    // A value stays on one line if it fits in 110 characters with its indentation; the key in
    // front of it is not counted. Plain values and empty containers cannot be split, so they are
    // written flat at any length. The rest get one child per line, each judged again by the same
    // rule.
    if (flat.size() + size_t(indent) <= 110 || !(v.is_object() || v.is_array()) || v.empty()) {
        out += flat;
        return;
    }
    const std::string pad(size_t(indent + 2), ' ');
    out += v.is_object() ? "{\n" : "[\n";
    bool first = true;
    if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            if (!first) out += ",\n";
            first = false;
            out += pad + Json(key).dump() + ": ";
            Write(value, indent + 2, out);
        }
    } else {
        for (const Json& value : v) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            Write(value, indent + 2, out);
        }
    }
    // The closing bracket goes back to the indentation of the line that opened it, and the caller
    // adds the comma.
    out += "\n" + std::string(size_t(indent), ' ') + (v.is_object() ? "}" : "]");
}
}  // namespace

// mapgen's --check compares this text with the file character by character, so a change in spacing
// or in the final newline makes existing maps count as different until they are written again.
std::string FormatJson(const nlohmann::ordered_json& doc) {
    std::string out;
    Write(doc, 0, out);
    return out + "\n";
}

}  // namespace mapgen
