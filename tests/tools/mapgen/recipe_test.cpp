// Level recipes: a recipe with a field of the wrong kind is one error naming the recipe and the field (not
// an abort), and every robot letter the reader accepts builds its own robot.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "tools/mapgen/map_builder.h"
#include "tools/mapgen/recipe.h"

namespace mapgen {
namespace {

std::vector<std::string> ErrorsOf(const std::string& maps, const std::string& bosses = "[]") {
    testing_support::TempDir dir;
    const std::string file = dir / "levels.json";
    std::ofstream(file) << R"({"maps": )" << maps << R"(, "bosses": )" << bosses << "}";
    std::vector<std::string> errors;
    ReadRecipes(file, errors);
    return errors;
}

TEST(MapgenRecipes, AFieldOfTheWrongKindIsOneErrorNamingIt) {
    const std::string ok = R"("charges": 2, "par": 20, "steps": ["R"])";
    struct Case {
        const char* maps;
        const char* bosses;
        const char* error;
    } cases[] = {
        {R"([{"addSono": "yes", )", "[]", R"(maps[0]: "addSono" must be true or false)"},
        {R"([{"palette": 3, )", "[]", R"(maps[0]: "palette" must be a text)"},
        {R"([{"about": [1], )", "[]", R"(maps[0]: "about" must be a text)"},
        {R"([{"palette": "mud", )", "[]", R"(maps[0]: unknown palette "mud")"},
        {"[]", R"([{"boss": {"hp": "lots"}, )", R"(bosses[0]: boss: "hp" must be a whole number)"},
        {"[]", R"([{"boss": {"spawnEvery": "often"}, )", R"(bosses[0]: boss: "spawnEvery" must be a number)"},
        {"[]", R"([{"boss": {"look": 4}, )", "bosses[0]: boss: look 0..3"},
        {R"([{"pace": 9, )", "[]", R"(maps[0]: "pace" must be a walking speed of 0.5 to 4 units a second)"},
        {R"([{"pace": "slow", )", "[]", R"(maps[0]: "pace" must be a walking speed)"},
    };
    for (const Case& c : cases) {
        const bool inMaps = std::string(c.maps) != "[]";
        const std::string maps = inMaps ? std::string(c.maps) + ok + "}]" : "[]";
        const std::string bosses = inMaps ? "[]" : std::string(c.bosses) + ok + "}]";
        const std::vector<std::string> errors = ErrorsOf(maps, bosses);
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// Every map carries the par its stars are counted from: a missing, zero, negative, mistyped or absurd
// par is an error naming the recipe.
TEST(MapgenRecipes, EveryRecipeHasAParOfSeconds) {
    for (const char* par : {"", R"("par": 0, )", R"("par": -5, )", R"("par": "20", )", R"("par": 1e9, )"}) {
        const std::vector<std::string> errors =
            ErrorsOf(std::string(R"([{"charges": 2, )") + par + R"("steps": ["R"]}])");
        ASSERT_EQ(errors.size(), 1u) << par;
        EXPECT_NE(errors[0].find(R"(maps[0]: "par" must be the bot's median win in seconds)"),
                  std::string::npos)
            << errors[0];
    }
    EXPECT_TRUE(ErrorsOf(R"([{"charges": 2, "par": 18.5, "steps": ["R"]}])").empty());
}

TEST(MapgenRecipes, TheHardSpawnerThrowsDangerRobotsFromAWideIsland) {
    MapRecipe recipe;
    recipe.steps = {{Shape::Box, "H"}};
    const nlohmann::ordered_json map = BuildMap(recipe, "Map0", "Level 1");
    const std::string text = FormatJson(map);
    EXPECT_NE(text.find(R"("template": "Prefabs/RobotSpawner")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("hardSpawner": true)"), std::string::npos) << text;

    MapRecipe plain = recipe;
    plain.steps = {{Shape::Box, "R"}};
    MapRecipe wide = recipe;
    wide.steps = {{Shape::Wide, "R"}};
    // The island under a spawner is the wide one, whatever the recipe asked for.
    auto floor = [](const MapRecipe& r) {
        return BuildMap(r, "Map0", "Level 1")["children"][0]["children"][1]["children"][0].dump();
    };
    EXPECT_EQ(floor(recipe), floor(wide));
    EXPECT_NE(floor(recipe), floor(plain));
}

// A recipe file nested past what any JSON reader takes is one error, not a crash.
TEST(MapgenRecipes, AFileNestedTooDeepIsOneError) {
    const std::vector<std::string> errors =
        ErrorsOf("[" + std::string(100000, '[') + std::string(100000, ']') + "]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 256 levels"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace mapgen
