// A level recipe: the few lines a designer writes for one map, read from tools/mapgen/levels.json.
//
//   {"about": "Level 4: a danger robot", "palette": "sand", "charges": 3,
//    "steps": ["R R", "open: R D R", "wide: S P a"]}
//
// A step is "[shape:] robots": the shape of its island (box, open, wide, bridge; default box) and one
// letter a robot, in the order they stand left to right:
//   R  hostile robot            D  danger robot (starts in the danger state: twice as fast)
//   S  sound-system robot       P  spawner robot (throws more robots in while it is hostile)
//   X  spider robot             H  hard spawner robot (throws danger robots)
//   a  stray robot beside the step, outside the fight: Power recruits it as an ally
// "pace" (optional) is the robots' walking speed in units a second, slower on the first levels.
// "path" (optional) is how the chain of steps runs: straight (default), left, right, zigzag or climb.
// "par" is the map's par time in seconds, the bot's median win there (scripts/par measures it).
// A boss recipe adds "boss": {"look": 0..3, "hp": N, "firstSpawn": s, "spawnEvery": s}.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mapgen {

enum class Shape { Box, Open, Wide, Bridge };
// How the chain of steps runs: straight ahead, turning left or right, swaying, or climbing.
enum class Path { Straight, Left, Right, Zigzag, Climb };

struct StepRecipe {
    Shape shape = Shape::Box;
    std::string robots;  // the letters, spaces removed
};

struct BossRecipe {
    int look = 0;  // the boss's look and portrait: BossIcons/BossIcon<look>
    int hp = 10;
    float firstSpawn = 6;
    float spawnEvery = 7;
};

struct MapRecipe {
    std::string about;
    std::string palette = "teal";
    Path path = Path::Straight;
    int charges = 3;
    float par = 0;                // seconds: the bot's median win on the map (scripts/par measures it)
    std::optional<float> pace;    // the robots' walking speed, units a second; unset: the prefab's (2)
    std::optional<bool> addSono;  // unset: on exactly when a sound-system robot stands in the map
    std::vector<StepRecipe> steps;
    std::optional<BossRecipe> boss;
};

struct Recipes {
    std::vector<MapRecipe> maps;
    std::vector<MapRecipe> bosses;
};

// Reads the recipe file; every problem is one line in `errors` naming the recipe and what is wrong.
Recipes ReadRecipes(const std::string& file, std::vector<std::string>& errors);

}  // namespace mapgen
