/*
 * Counts numbered content files and compares the totals with the numbers set on the main scene's
 * ResourcesManager. The scene is parsed and searched for that component, then each configured
 * count is held against GetCount for its folder, and a difference in either direction adds a line.
 */
#include "core/content_counts.h"

#include <filesystem>
#include <fstream>

#include "engine/content/json.h"

namespace Quovar {
namespace {

bool AnyFileWithStem(const std::filesystem::path& folder, const std::string& stem) {
    std::error_code ec;
    // Only these three extensions count as present; a file system error on a path reads as absent.
    for (const char* ext : {".json", ".png", ".wav"})
        if (std::filesystem::exists(folder / (stem + ext), ec)) return true;
    return false;
}

// The first component of `type` anywhere in a scene or template document.
const engine::Json* FindComponent(const engine::Json& node, const std::string& type) {
    if (node.is_object()) {
        // The object itself is tested before its children, so the search is depth first and stops
        // at the first match.
        if (node.contains("type") && node["type"] == type) return &node;
        for (auto& [key, value] : node.items())
            if (const engine::Json* found = FindComponent(value, type)) return found;
    } else if (node.is_array()) {
        for (auto& value : node)
            if (const engine::Json* found = FindComponent(value, type)) return found;
    }
    return nullptr;
}

}  // namespace

int GetCount(const std::string& contentRoot, const std::string& folder, const std::string& pattern) {
    std::filesystem::path dir = std::filesystem::path(contentRoot) / folder;
    size_t star = pattern.find('*');
    int n = 0;
    // The first gap ends the count: Map0, Map1 and Map3 give 2. A missing folder gives 0, and the
    // bound keeps the loop finite.
    while (n < 100000) {
        std::string stem = star == std::string::npos
                               ? pattern + std::to_string(n)
                               : pattern.substr(0, star) + std::to_string(n) + pattern.substr(star + 1);
        if (!AnyFileWithStem(dir, stem)) break;
        ++n;
    }
    return n;
}

std::vector<std::string> CheckCatalogueCounts(const std::string& contentRoot) {
    std::vector<std::string> problems;
    std::ifstream in(std::filesystem::path(contentRoot) / "Scenes/Main.json");
    // Parses without exceptions and allows comments; a file that cannot be opened also ends up
    // discarded.
    engine::Json scene = engine::Json::parse(in, nullptr, false, true);
    if (scene.is_discarded()) return problems;  // the content checker reports the file itself
    const engine::Json* rm = FindComponent(scene, "ResourcesManager");
    if (!rm) {
        problems.push_back("[CATALOGUE] Scenes/Main.json: no ResourcesManager component");
        return problems;
    }
    struct Count {
        const char* field;
        const char* folder;
        const char* pattern;
    };
    for (const Count& c : {Count{"numberMaps", "Maps", "Map*"}, Count{"numberMapsBoss", "MapsBoss", "MapBoss*"}}) {
        // A field absent from the component counts as 0, so it is reported only when numbered
        // files exist.
        int configured = rm->value(c.field, 0);
        int present = GetCount(contentRoot, c.folder, c.pattern);
        if (configured != present)
            problems.push_back(std::string("[CATALOGUE] Scenes/Main.json: ResourcesManager.") + c.field + " is " +
                               std::to_string(configured) + " but " + c.folder + "/ holds " + std::to_string(present) +
                               " numbered templates");
    }
    return problems;
}

}  // namespace Quovar
