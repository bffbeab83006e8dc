// The look of a map, set by its recipe's palette: floor and wall materials, the props standing on the
// islands, the sky, the ground far below the islands with its scenery (dunes, ice floes, a lava sea, a
// city at night...) and the robots' body colour. Scenery below and around is only drawn: it has no
// colliders, so it never shapes the navmesh nor catches a falling robot before the Killer does.
#pragma once

#include <functional>
#include <string>

#include "tools/mapgen/json_parts.h"

namespace mapgen {

struct Palette {
    const char* name;
    const char* floor;
    const char* side;
    const char* wall;
    const char* props[3];  // prop kinds on the islands, drawn in turn (see Prop)
    float skyTop[3];
    float skyBottom[3];
    const char* ground;     // the scenery far below: sea, dunes, crystals, meadow, floes, lava, city...
    const char* robotBody;  // the material of the robots' torso and feet
};

// The palette named `name`, or null.
const Palette* FindPalette(const std::string& name);

// One prop standing on the floor at (x, z); solid props block robots and take part in the navmesh.
Json Prop(const std::string& kind, const std::string& name, float x, float z, float turn);

// The SkyGradient node that gives the map its sky.
Json SkyNode(const Palette& palette);

// The ground below the islands and its scenery, along a chain `length` deep whose middle runs at
// `centreX(z)` (a map whose steps turn keeps its scenery clear of the islands).
Json Backdrop(const Palette& palette, Dice& dice, float length, const std::function<float(float)>& centreX);

// The accent colour of a map's robots (fists, chest panel, antenna balls): varies from map to map.
std::string RobotAccent(const std::string& mapName);

}  // namespace mapgen
