// mapgen: writes the level templates from their recipes, so a designer adds a level in a few lines of
// tools/mapgen/levels.json instead of hundreds of lines of map JSON:
//
//     build/debug/tools/mapgen tools/mapgen/levels.json Src/Resources
//
// overwrites Src/Resources/Maps/Map<n>.json and MapsBoss/MapBoss<n>.json, one per recipe in order.
// `--check` writes nothing and exits 1 naming every file that differs from what its recipe makes
// (the test suite runs it, so the committed maps never drift from their recipes).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/mapgen/map_builder.h"
#include "tools/mapgen/recipe.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mapgen [--check] RECIPES.json RESOURCES_DIR\n");
        return 2;
    }
    std::vector<std::string> errors;
    mapgen::Recipes recipes = mapgen::ReadRecipes(args[0], errors);
    for (const std::string& e : errors)
        std::fprintf(stderr, "mapgen: %s\n", e.c_str());
    if (!errors.empty()) return 2;

    const std::filesystem::path root(args[1]);
    int differing = 0;
    auto emit = [&](const mapgen::MapRecipe& recipe, const char* folder, const std::string& name,
                    const std::string& title) {
        const std::filesystem::path file = root / folder / (name + ".json");
        const std::string text = mapgen::FormatJson(mapgen::BuildMap(recipe, name, title));
        if (check) {
            if (ReadFile(file) != text) {
                std::fprintf(stderr, "mapgen: %s differs from its recipe: run mapgen without --check\n",
                             file.string().c_str());
                ++differing;
            }
            return;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        out.close();  // a full disk shows at the flush, not at the write
        if (!out) {
            std::fprintf(stderr, "mapgen: cannot write %s\n", file.string().c_str());
            ++differing;
        }
    };
    for (size_t i = 0; i < recipes.maps.size(); ++i)
        emit(recipes.maps[i], "Maps", "Map" + std::to_string(i), "Level " + std::to_string(i + 1));
    for (size_t i = 0; i < recipes.bosses.size(); ++i)
        emit(recipes.bosses[i], "MapsBoss", "MapBoss" + std::to_string(i),
             "Boss level " + std::to_string(i + 1));
    if (!check)
        std::printf(
            "mapgen: %zu maps and %zu boss maps written; Scenes/Main's ResourcesManager wants numberMaps %zu "
            "and numberMapsBoss %zu\n",
            recipes.maps.size(), recipes.bosses.size(), recipes.maps.size(), recipes.bosses.size());
    return differing == 0 ? 0 : 1;
}
