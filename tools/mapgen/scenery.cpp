/*
 * Holds the table of palettes and builds the JSON nodes for a map's props, sky and distant ground.
 * A palette's `ground` word links the parts: Backdrop gives it to GroundMaterial for the surface
 * and to Scenery for the shapes standing on it. Backdrop and Scenery draw from the caller's Dice,
 * so adding, removing or reordering a draw shifts the later ones and changes the maps made.
 * RobotAccent takes no Dice from its caller and seeds one from the map's name.
 */
#include "tools/mapgen/scenery.h"

#include <iterator>

namespace mapgen {
namespace {

// Skies are (red, green, blue) from the top of the view down to the horizon.
const Palette kPalettes[] = {
    {"teal",
     "FloorTeal",
     "FloorTealSide",
     "Wall",
     {"crate", "cone", "pillar"},
     {0.30f, 0.62f, 0.96f},
     {0.80f, 0.94f, 0.98f},
     "sea",
     "RobotBody"},
    {"sand",
     "FloorSand",
     "FloorSandSide",
     "Wall",
     {"cactus", "barrel", "rock"},
     {0.96f, 0.66f, 0.36f},
     {1.00f, 0.92f, 0.70f},
     "dunes",
     "RobotBodySand"},
    {"purple",
     "FloorPurple",
     "FloorPurpleSide",
     "Wall",
     {"pillar", "crystal", "crate"},
     {0.14f, 0.07f, 0.30f},
     {0.58f, 0.38f, 0.80f},
     "crystals",
     "RobotBodyLilac"},
    {"grass",
     "FloorGrass",
     "FloorGrassSide",
     "WallWood",
     {"tree", "rock", "crate"},
     {0.28f, 0.60f, 0.98f},
     {0.86f, 0.95f, 1.00f},
     "meadow",
     "RobotBodyWhite"},
    {"ice",
     "FloorIce",
     "FloorIceSide",
     "Wall",
     {"snowpile", "crystal", "snowpile"},
     {0.52f, 0.74f, 0.94f},
     {0.93f, 0.97f, 1.00f},
     "floes",
     "RobotBody"},
    {"lava",
     "FloorLava",
     "FloorLavaSide",
     "WallDark",
     {"lavarock", "rock", "pillar"},
     {0.16f, 0.04f, 0.05f},
     {0.88f, 0.32f, 0.10f},
     "lava",
     "RobotBodyDark"},
    {"night",
     "FloorNight",
     "FloorNightSide",
     "WallDark",
     {"lamp", "crate", "barrel"},
     {0.02f, 0.03f, 0.11f},
     {0.22f, 0.18f, 0.42f},
     "city",
     "RobotBody"},
    {"candy",
     "FloorCandy",
     "FloorCandySide",
     "Wall",
     {"lollipop", "gumdrop", "lollipop"},
     {0.98f, 0.60f, 0.84f},
     {1.00f, 0.91f, 0.96f},
     "candy",
     "RobotBodyMint"},
    {"autumn",
     "FloorAutumn",
     "FloorAutumnSide",
     "WallWood",
     {"autumntree", "rock", "crate"},
     {0.93f, 0.50f, 0.32f},
     {1.00f, 0.84f, 0.62f},
     "autumn",
     "RobotBody"},
    {"toxic",
     "FloorToxic",
     "FloorToxicSide",
     "WallDark",
     {"toxicbarrel", "pillar", "toxicbarrel"},
     {0.16f, 0.22f, 0.10f},
     {0.66f, 0.78f, 0.40f},
     "toxic",
     "RobotBodyYellow"},
    {"snow",
     "FloorSnow",
     "FloorSnowSide",
     "WallWood",
     {"pine", "snowpile", "pine"},
     {0.60f, 0.68f, 0.82f},
     {0.93f, 0.95f, 0.98f},
     "snowfield",
     "RobotBodyRed"},
};

// RobotAccent picks by position and scales its draw by the length of this list, so adding or
// moving an entry can change the accent of existing maps.
const char* const kAccents[] = {"RobotAccent",     "RobotAccentCyan",   "RobotAccentLime",
                                "RobotAccentPink", "RobotAccentYellow", "RobotAccentViolet",
                                "RobotAccentRed"};

Json Part(const std::string& name, const char* mesh, Json position, Json scale, const std::string& material,
          bool solid = false) {
    // Both trailing flags follow `solid`. The calls in this file leave it false; Prop adds
    // colliders to its parts itself.
    return MeshNode(name, mesh, position, scale, material, solid, solid);
}

// A group with no mesh of its own. The children give their positions relative to it, so scenery
// parts are laid out around (0, 0, 0).
Json Node(const std::string& name, Json position, Json children) {
    return {{"name", name}, {"transform", {{"position", position}}}, {"children", children}};
}

// Scenery of `kind` standing on the ground at (x, y, z), `s` its size.
Json Scenery(const std::string& ground, const std::string& name, float x, float y, float z, float s,
             Dice& dice) {
    if (ground == "sea")  // a rocky islet with a tree
        return Node(
            name, Vec(x, y, z),
            Json::array(
                {Part("Islet", "Sphere", Vec(0, 0, 0), Vec(5 * s, 2 * s, 4 * s), "Rock"),
                 Part("Trunk", "Cylinder", Vec(0, 1.6f * s, 0), Vec(0.4f, 1.2f * s, 0.4f), "Trunk"),
                 Part("Crown", "Sphere", Vec(0, 3 * s, 0), Vec(2.4f * s, 1.4f * s, 2.4f * s), "Leaves")}));
    // Centred at ground height, so the lower half of the dune is buried.
    if (ground == "dunes") return Part(name, "Sphere", Vec(x, y, z), Vec(18 * s, 9 * s, 10 * s), "Dune");
    if (ground == "crystals") {
        // At size 1 the spire reaches from 0.5 below the ground (4 - 4.5) to 8.5 above it. The
        // sunken part keeps the base covered when the spire leans by up to 12 degrees.
        Json spire = Part(name, "Cube", Vec(x, y + 4 * s, z), Vec(1.4f * s, 9 * s, 1.4f * s), "CrystalSpire");
        spire["transform"]["rotation"] = Vec(dice.Range(-12, 12), dice.Range(0, 90), 0);
        return spire;
    }
    if (ground == "meadow" || ground == "autumn" || ground == "snowfield") {
        // The three grounds share one shape, a hill with a tree, and differ only in the materials
        // of hill and crown.
        const char* crown = ground == "meadow" ? "Leaves" : ground == "autumn" ? "LeavesAutumn" : "Pine";
        return Node(
            name, Vec(x, y, z),
            Json::array(
                {Part("Hill", "Sphere", Vec(0, 0, 0), Vec(12 * s, 3 * s, 10 * s),
                      ground == "snowfield" ? "Snow"
                      : ground == "meadow"  ? "Hill"
                                            : "HillAutumn"),
                 Part("Trunk", "Cylinder", Vec(0, 2 * s, 0), Vec(0.5f * s, 1.5f * s, 0.5f * s), "Trunk"),
                 Part("Crown", "Cone", Vec(0, 4.5f * s, 0), Vec(3 * s, 4 * s, 3 * s), crown)}));
    }
    if (ground == "floes")
        return Part(name, "Cylinder", Vec(x, y + 0.2f, z), Vec(7 * s, 0.5f, 5 * s), "Floe");
    if (ground == "lava")
        return Part(name, "Cone", Vec(x, y + 3 * s, z), Vec(3 * s, 7 * s, 3 * s), "RockDark");
    // Only the width follows `s`; the height is the same for every barrel, so the fixed 1.5 offset
    // suits all sizes.
    if (ground == "toxic")
        return MeshNode(name, "Cylinder", Vec(x, y + 1.5f, z), Vec(1.2f * s, 1.5f, 1.2f * s), "BarrelToxic",
                        false, false);
    if (ground == "candy")  // a giant lollipop
        return Node(
            name, Vec(x, y, z),
            Json::array(
                {Part("Stick", "Cylinder", Vec(0, 4 * s, 0), Vec(0.4f * s, 4 * s, 0.4f * s), "Cloud"),
                 Part("Candy", "Sphere", Vec(0, 8.5f * s, 0), Vec(4 * s, 4 * s, 1.2f * s), "Lollipop")}));
    // city: a block with rows of lit windows facing the islands
    const float h = 10 * s + dice.Range(0, 16), w = 6 + dice.Range(0, 4);
    // A block at negative x has its windows on the +x wall, any other on the -x wall. The strips
    // are 0.1 thick, so the extra 0.05 sets them on the wall's surface instead of inside it: for w
    // = 8 the centre is at 4.05.
    const float face = x < 0 ? w / 2 + 0.05f : -w / 2 - 0.05f;
    Json block = Json::array({Part("Block", "Cube", Vec(0, h / 2, 0), Vec(w, h, w), "Building")});
    // A strip's top edge is at row * 3 + 3, the very height compared with the roof. For h = 10
    // rows 0, 1 and 2 fit, with the last top at 9, and row 3 would need 12.
    for (int row = 0; row * 3.0f + 3 < h; ++row)
        block.push_back(Part("Windows" + std::to_string(row), "Cube", Vec(face, 2.5f + row * 3.0f, 0),
                             Vec(0.1f, 1, w * 0.7f), "Window"));
    return Node(name, Vec(x, y, z), block);
}

const char* GroundMaterial(const std::string& ground) {
    if (ground == "sea") return "GroundSea";
    if (ground == "dunes") return "GroundSand";
    if (ground == "crystals") return "GroundPurple";
    if (ground == "meadow") return "GroundGrass";
    if (ground == "floes") return "GroundWater";
    if (ground == "lava") return "GroundLava";
    if (ground == "city") return "GroundCity";
    if (ground == "candy") return "GroundCandy";
    if (ground == "autumn") return "GroundAutumn";
    if (ground == "toxic") return "GroundToxic";
    // Serves "snowfield" and any ground not listed. Scenery falls back to city blocks instead, so
    // a new ground needs a branch in both functions.
    return "Snow";
}

}  // namespace

// Names are matched exactly. The result points into the static table: it stays valid for the whole
// run and must not be freed.
const Palette* FindPalette(const std::string& name) {
    for (const Palette& p : kPalettes)
        if (name == p.name) return &p;
    return nullptr;
}

Json Prop(const std::string& kind, const std::string& name, float x, float z, float turn) {
    Json node = {{"name", name}};
    // Puts size and position on the prop's own node, for kinds whose main mesh is that node. `y`
    // is the height of the centre: a crate 0.9 high goes at 0.45 to rest on the floor.
    auto place = [&](float y, Json scale) {
        node["transform"] = {{"position", Vec(x, y, z)}, {"rotation", Vec(0, turn, 0)}, {"scale", scale}};
    };
    // For kinds built from child parts: the node sits at floor level without a scale, and each
    // part brings its own size and height.
    auto stand = [&] { node["transform"] = {{"position", Vec(x, 0, z)}, {"rotation", Vec(0, turn, 0)}}; };
    auto solid = [](Json part) {
        // Relies on the renderer being the part's first component. The part is taken by value, so
        // the edits are made on a copy, which is returned.
        part["components"][0].erase("castShadows");
        part["components"].push_back({{"type", "BoxCollider"}});
        return part;
    };
    if (kind == "crate") {
        place(0.45f, Vec(0.9f, 0.9f, 0.9f));
        node["components"] = Json::array({Renderer("Cube", "Crate"), {{"type", "BoxCollider"}}});
    } else if (kind == "cone") {
        place(0.3f, Vec(0.4f, 0.6f, 0.4f));
        // No collider here, unlike the other kinds: robots can pass through a cone.
        node["components"] = Json::array({Renderer("Cone", "Cone")});
    } else if (kind == "pillar") {
        place(1.0f, Vec(0.8f, 2.0f, 0.8f));
        node["components"] = Json::array({Renderer("Cube", "Pillar"), {{"type", "BoxCollider"}}});
    } else if (kind == "barrel" || kind == "toxicbarrel") {
        place(0.5f, Vec(0.7f, 0.5f, 0.7f));
        node["components"] = Json::array(
            {Renderer("Cylinder", kind == "barrel" ? "Barrel" : "BarrelToxic"), {{"type", "BoxCollider"}}});
    } else if (kind == "rock") {
        // Half the height is 0.35, so a centre at 0.3 sinks the rock 0.05 into the floor. The
        // snowpile below is sunk by 0.2 in the same way.
        place(0.3f, Vec(1.2f, 0.7f, 1.0f));
        node["components"] = Json::array({Renderer("Sphere", "Rock"), {{"type", "BoxCollider"}}});
    } else if (kind == "crystal") {
        // Written out because `place` can only turn a prop about the vertical axis, and the
        // crystal also leans by 12 degrees.
        node["transform"] = {{"position", Vec(x, 0.7f, z)},
                             {"rotation", Vec(0, turn, 12)},
                             {"scale", Vec(0.45f, 1.4f, 0.45f)}};
        node["components"] = Json::array({Renderer("Cube", "Crystal"), {{"type", "BoxCollider"}}});
    } else if (kind == "snowpile") {
        place(0.2f, Vec(1.4f, 0.8f, 1.1f));
        node["components"] = Json::array({Renderer("Sphere", "Snow"), {{"type", "BoxCollider"}}});
    } else if (kind == "lavarock") {  // a dark rock with a glowing crack
        place(0.3f, Vec(1.2f, 0.7f, 1.0f));
        node["components"] = Json::array({Renderer("Sphere", "RockDark"), {{"type", "BoxCollider"}}});
        // The glow's top, at 0.35 + 0.2 = 0.55, is higher than the rock's, so it shows through the
        // surface.
        node["children"] =
            Json::array({Part("Glow", "Sphere", Vec(0, 0.35f, 0), Vec(0.5f, 0.4f, 0.5f), "Magma")});
    } else if (kind == "cactus") {
        stand();
        // Only the stem gets a collider; the arms are just drawn. The lamp, lollipop and trees
        // likewise block with their pole, stick or trunk alone.
        node["children"] =
            Json::array({solid(Part("Stem", "Cylinder", Vec(0, 0.8f, 0), Vec(0.35f, 0.8f, 0.35f), "Cactus")),
                         Part("ArmL", "Cylinder", Vec(-0.32f, 1.0f, 0), Vec(0.2f, 0.35f, 0.2f), "Cactus"),
                         Part("ArmR", "Cylinder", Vec(0.32f, 1.3f, 0), Vec(0.2f, 0.3f, 0.2f), "Cactus")});
    } else if (kind == "lamp") {  // a street lamp
        stand();
        node["children"] = Json::array(
            {solid(Part("Pole", "Cylinder", Vec(0, 1.2f, 0), Vec(0.12f, 1.2f, 0.12f), "RobotDark")),
             Part("Bulb", "Sphere", Vec(0, 2.5f, 0), Vec(0.4f, 0.4f, 0.4f), "Window")});
    } else if (kind == "lollipop") {
        stand();
        node["children"] =
            Json::array({solid(Part("Stick", "Cylinder", Vec(0, 0.7f, 0), Vec(0.1f, 0.7f, 0.1f), "Cloud")),
                         Part("Candy", "Sphere", Vec(0, 1.6f, 0), Vec(0.8f, 0.8f, 0.25f), "Lollipop")});
    } else if (kind == "gumdrop") {
        place(0.35f, Vec(0.9f, 0.7f, 0.9f));
        node["components"] = Json::array({Renderer("Sphere", "Gumdrop"), {{"type", "BoxCollider"}}});
    } else if (kind == "pine") {
        stand();
        node["children"] =
            Json::array({solid(Part("Trunk", "Cylinder", Vec(0, 0.4f, 0), Vec(0.25f, 0.4f, 0.25f), "Trunk")),
                         Part("Low", "Cone", Vec(0, 1.2f, 0), Vec(1.3f, 1.2f, 1.3f), "Pine"),
                         Part("High", "Cone", Vec(0, 2.1f, 0), Vec(0.9f, 1.0f, 0.9f), "Pine")});
    } else {  // tree or autumntree: a trunk and a crown
        // Any kind not matched above ends here too and gets the autumn crown, so a misspelt kind
        // in a palette yields a tree, not an error.
        node["transform"] = {{"position", Vec(x, 0, z)}, {"rotation", Vec(0, turn, 0)}};
        node["children"] = Json::array(
            {{{"name", "Trunk"},
              {"transform", {{"position", Vec(0, 0.6f, 0)}, {"scale", Vec(0.3f, 0.6f, 0.3f)}}},
              {"components", Json::array({Renderer("Cylinder", "Trunk"), {{"type", "BoxCollider"}}})}},
             {{"name", "Crown"},
              {"transform", {{"position", Vec(0, 1.8f, 0)}, {"scale", Vec(1.3f, 1.6f, 1.3f)}}},
              {"components", Json::array({Renderer("Cone", kind == "tree" ? "Leaves" : "LeavesAutumn")})}}});
    }
    return node;
}

Json SkyNode(const Palette& p) {
    // Adds an alpha of 1 to the palette's three channels.
    auto colour = [](const float c[3]) { return Json::array({c[0], c[1], c[2], 1}); };
    return {{"name", "SkyColours"},
            {"components", Json::array({{{"type", "SkyGradient"},
                                         {"skyTopColor", colour(p.skyTop)},
                                         {"skyBottomColor", colour(p.skyBottom)}}})}};
}

Json Backdrop(const Palette& palette, Dice& dice, float length, const std::function<float(float)>& centreX) {
    // A std::string, so that the comparisons with "city" below compare text and not pointers.
    const std::string ground = palette.ground;
    constexpr float kGroundY = -9;
    // The slab is 0.2 thick and its centre 0.1 lower, which puts its top exactly at kGroundY,
    // where the scenery stands. It runs 120 units past both ends of the chain, from z = -120 to
    // length + 120.
    Json children =
        Json::array({MeshNode("Ground", "Cube", Vec(0, kGroundY - 0.1f, length / 2),
                              Vec(240, 0.2f, length + 240), GroundMaterial(ground), false, false)});
    // Keep the count even: pieces are placed in pairs, one on each side, and count / 2 is the
    // number of slots along z.
    const int count = ground == "city" ? 16 : 12;
    for (int k = 0; k < count; ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        // k / 2 is a whole-number division, so both pieces of a pair share a slot. For length 50
        // and 12 pieces a slot is 120 / 6 = 20 deep, and pair 2 lands between 30 and 42. The
        // jitter stops at 0.6 of a slot, which keeps neighbours on one side at least 8 apart here.
        const float z = -10 + (length + 70) * (float(k / 2) + dice.Range(0, 0.6f)) / float(count / 2);
        // Needs the z just drawn, as the distance is measured from the chain's middle at that
        // depth. z can be negative or beyond `length`, so `centreX` must give an answer there too.
        const float x = centreX(z) + side * dice.Range(ground == "city" ? 17 : 16, 40);
        children.push_back(
            Scenery(ground, "Scenery" + std::to_string(k), x, kGroundY, z, dice.Range(0.8f, 1.3f), dice));
    }
    return {{"name", "Backdrop"}, {"children", children}};
}

std::string RobotAccent(const std::string& mapName) {
    Dice dice("accent " + mapName);
    // The cast drops the fraction, giving an index from 0 to 6 for the seven accents. Should a
    // draw come out as the upper bound 7 itself, the remainder wraps it to 0 instead of reading
    // past the end.
    return kAccents[int(dice.Range(0, float(std::size(kAccents)))) % int(std::size(kAccents))];
}

}  // namespace mapgen
