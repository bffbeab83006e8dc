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

// Splices both arguments into the file as raw JSON text, so a caller can pass values of any kind
// or depth. The folder goes when this returns; only the collected messages outlive it.
std::vector<std::string> ErrorsOf(const std::string& maps, const std::string& bosses = "[]") {
    testing_support::TempDir dir;
    const std::string file = dir / "levels.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadRecipes opens it.
    std::ofstream(file) << R"({"maps": )" << maps << R"(, "bosses": )" << bosses << "}";
    std::vector<std::string> errors;
    ReadRecipes(file, errors);
    return errors;
}

TEST(MapgenRecipes, AFieldOfTheWrongKindIsOneErrorNamingIt) {
    // The valid remainder of a recipe, appended after each case's opening fragment, so the field
    // in that fragment is the only thing wrong and exactly one error is due.
    const std::string ok = R"("charges": 2, "par": 20, "steps": ["R"])";
    // Each case fills one list with an unclosed recipe and gives "[]" for the other, which marks
    // it as the list not under test.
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
        {"[]", R"([{"boss": {"look": 4}, )", R"(bosses[0]: boss: "look" must be a whole number from 0 to 3)"},
        {R"([{"pace": 9, )", "[]", R"(maps[0]: "pace" must be a walking speed of 0.5 to 4 units a second)"},
        {R"([{"pace": "slow", )", "[]", R"(maps[0]: "pace" must be a walking speed)"},
        {R"([{"path": "spiral", )", "[]", R"(maps[0]: unknown path "spiral")"},
        {R"([{"path": 2, )", "[]", R"(maps[0]: "path" must be a text)"},
    };
    for (const Case& c : cases) {
        // For the "addSono" case this yields maps = [{"addSono": "yes", "charges": 2, "par": 20,
        // "steps": ["R"]}] and bosses = [].
        const bool inMaps = std::string(c.maps) != "[]";
        const std::string maps = inMaps ? std::string(c.maps) + ok + "}]" : "[]";
        const std::string bosses = inMaps ? "[]" : std::string(c.bosses) + ok + "}]";
        const std::vector<std::string> errors = ErrorsOf(maps, bosses);
        // Must be an ASSERT: errors[0] below would be out of range on an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.error;
        // A substring match, so a case may give just the start of a message, as the "slow" pace
        // does.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// Every number is checked against its bounds before it is narrowed, and the size of a level is bounded:
// nothing past them reaches a map (1e39 would be written as inf, 4294967301 as 5).
TEST(MapgenRecipes, AValuePastItsBoundsIsOneErrorNamingRecipeAndField) {
    // Joins n copies of an item: many(3, "R", " ") gives "R R R". The cases use 21 to land one
    // past the limit of 20, and 20 to land on it.
    auto many = [](int n, const std::string& item, const char* between = ", ") {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += (i ? between : "") + item;
        return out;
    };
    // Stops right after the "boss" key; each case supplies the boss object and then closes the
    // recipe and the list with }].
    const std::string boss = R"([{"par": 20, "charges": 2, "steps": ["R"], "boss": )";
    // Some integers are chosen to look valid if narrowed first: 4294967297 is 2^32 + 1 and would
    // become an hp of 1, which is within bounds. The two good cases at the end sit on the limits
    // themselves, such as 20 steps of 20 robots with 999 charges, so a bound tightened by one
    // fails here.
    struct Case {
        std::string maps;
        std::string bosses;
        const char* error;  // "" when the recipe is good
    } cases[] = {
        {R"([{"par": 20, "charges": 4294967301, "steps": ["R"]}])", "[]",
         R"(maps[0]: "charges" must be a whole number from 0 to 999)"},
        {R"([{"par": 20, "charges": 18446744073709551615, "steps": ["R"]}])", "[]",
         R"(maps[0]: "charges" must be a whole number from 0 to 999)"},
        {R"([{"par": 20, "charges": 1000, "steps": ["R"]}])", "[]", R"(maps[0]: "charges" must be)"},
        {R"([{"par": 20, "steps": ["R"]}])", "[]", R"(maps[0]: "charges" must be)"},
        {"[]", boss + R"({"firstSpawn": 1e39}}])",
         R"(bosses[0]: boss: "firstSpawn" must be a number from 0 to 600)"},
        {"[]", boss + R"({"spawnEvery": 0}}])",
         R"(bosses[0]: boss: "spawnEvery" must be a number from 0.5 to 600)"},
        {"[]", boss + R"({"hp": -2147483648}}])",
         R"(bosses[0]: boss: "hp" must be a whole number from 1 to 1000000)"},
        {"[]", boss + R"({"hp": 4294967297}}])", R"(bosses[0]: boss: "hp" must be a whole number)"},
        {R"([{"par": 20, "charges": 2, "steps": ["R", "R\u0000R"]}])", "[]",
         "maps[0]: steps[1]: unknown robot letter code 0"},
        {R"([{"par": 20, "charges": 2, "steps": ["R", "R", 3]}])", "[]",
         "maps[0]: steps[2]: a step is a string"},
        {R"([{"par": 20, "charges": 2, "steps": [")" + many(21, "R", " ") + R"("]}])", "[]",
         "maps[0]: steps[0]: 21 robots, more than the 20 a step may hold"},
        {R"([{"par": 20, "charges": 2, "steps": [)" + many(21, R"("R")") + "]}]", "[]",
         R"(maps[0]: "steps" must list 1 to 20 steps)"},
        {R"([{"par": 20, "charges": 999, "steps": [)" + many(20, "\"" + many(20, "R", " ") + "\"") + "]}]",
         "[]", ""},
        {"[]", boss + R"({"hp": 1000000, "firstSpawn": 0, "spawnEvery": 600}}])", ""},
    };
    for (const Case& c : cases) {
        // Several cases expect the same words and the good ones expect none, so the recipe text is
        // what tells a failing case apart.
        SCOPED_TRACE(c.maps + c.bosses);
        const std::vector<std::string> errors = ErrorsOf(c.maps, c.bosses);
        if (!*c.error) {
            // The message after << is evaluated only when the check fails, so errors[0] is not
            // touched on an empty list.
            EXPECT_TRUE(errors.empty()) << errors[0];
            continue;
        }
        // EXPECT with a guard, rather than ASSERT, lets the remaining cases run after one fails.
        EXPECT_EQ(errors.size(), 1u) << c.error;
        if (!errors.empty()) {
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

// Every map carries the par its stars are counted from: a missing, zero, negative, mistyped or absurd
// par is an error naming the recipe.
TEST(MapgenRecipes, EveryRecipeHasAParOfSeconds) {
    // Each non-empty fragment ends in a comma, so the spliced recipe stays well-formed JSON; the
    // empty one leaves par out altogether.
    for (const char* par : {"", R"("par": 0, )", R"("par": -5, )", R"("par": "20", )", R"("par": 1e9, )"}) {
        const std::vector<std::string> errors =
            ErrorsOf(std::string(R"([{"charges": 2, )") + par + R"("steps": ["R"]}])");
        ASSERT_EQ(errors.size(), 1u) << par;
        EXPECT_NE(errors[0].find(R"(maps[0]: "par" must be the bot's median win in seconds)"),
                  std::string::npos)
            << errors[0];
    }
    // A fractional par is accepted, so the errors above come from the values and not from par
    // being present.
    EXPECT_TRUE(ErrorsOf(R"([{"charges": 2, "par": 18.5, "steps": ["R"]}])").empty());
}

TEST(MapgenRecipes, TheHardSpawnerThrowsDangerRobotsFromAWideIsland) {
    MapRecipe recipe;
    recipe.steps = {{Shape::Box, "H"}};
    const nlohmann::ordered_json map = BuildMap(recipe, "Map0", "Level 1");
    // Searched as formatted text, so these checks also depend on FormatJson putting one space
    // after a colon.
    const std::string text = FormatJson(map);
    EXPECT_NE(text.find(R"("template": "Prefabs/RobotSpawner")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("hardSpawner": true)"), std::string::npos) << text;

    // Both copies differ from the spawner recipe in their steps alone, so a difference between
    // floors can only come from there.
    MapRecipe plain = recipe;
    plain.steps = {{Shape::Box, "R"}};
    MapRecipe wide = recipe;
    wide.steps = {{Shape::Wide, "R"}};
    // The island under a spawner is the wide one, whatever the recipe asked for.
    auto floor = [](const MapRecipe& r) {
        // Walks the children by position, not by name, so reordering what BuildMap writes changes
        // the node compared. dump() turns the whole node into text, and so every field of it
        // counts.
        return BuildMap(r, "Map0", "Level 1")["children"][0]["children"][1]["children"][0].dump();
    };
    // The recipe asked for Shape::Box with an "H", yet its floor must equal that of Shape::Wide
    // with an "R".
    EXPECT_EQ(floor(recipe), floor(wide));
    // Keeps the check above meaningful: if box and wide floors were identical, it would pass
    // whatever the spawner did.
    EXPECT_NE(floor(recipe), floor(plain));
}

// A recipe file nested past what any JSON reader takes is one error, not a crash.
TEST(MapgenRecipes, AFileNestedTooDeepIsOneError) {
    // The brackets balance, so depth is the only fault: 100000 arrays inside one more array inside
    // the file's object, far past the 256 levels the message names.
    const std::vector<std::string> errors =
        ErrorsOf("[" + std::string(100000, '[') + std::string(100000, ']') + "]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 256 levels"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace mapgen
