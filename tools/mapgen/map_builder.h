// Turns a recipe into a map template: islands (one a step) with their walls and props, a Killer volume
// under them all, clouds, the steps and their robots, the strays, and on a boss map the boss with its
// look, hit points and spawner. The output is deterministic: the same recipe gives the same file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>
#include "tools/mapgen/recipe.h"

namespace mapgen {

// The names a recipe's "palette" may take, and how many boss looks there are (0 .. count - 1).
bool KnownPalette(const std::string& name);
int BossLookCount();

// `name` is the template's root name ("Map3", "MapBoss1"); `level` is shown in the file's comment.
nlohmann::ordered_json BuildMap(const MapRecipe& recipe, const std::string& name, const std::string& title);

// The JSON text as our content files are written: short arrays and objects on one line.
std::string FormatJson(const nlohmann::ordered_json& doc);

}  // namespace mapgen
