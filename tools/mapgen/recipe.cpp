#include "tools/mapgen/recipe.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/base/json.h"

#include "tools/mapgen/map_builder.h"

namespace mapgen {
namespace {

constexpr const char* kRobotLetters = "RDSPXHa";
constexpr double kMaxParSeconds = 600;
constexpr double kMinPace = 0.5, kMaxPace = 4;

// An optional field of the kind asked for: true when it is absent (out keeps its default) or of that kind;
// false, with `error` naming the field, when it holds something else.
template <class T>
bool ReadOptional(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    const char* kind = "a number";
    bool ok = it->is_number();
    if constexpr (std::is_same_v<T, bool>) {
        kind = "true or false";
        ok = it->is_boolean();
    } else if constexpr (std::is_same_v<T, std::string>) {
        kind = "a text";
        ok = it->is_string();
    } else if constexpr (std::is_integral_v<T>) {
        kind = "a whole number";
        ok = it->is_number_integer();
    }
    if (!ok) {
        error = std::string("\"") + key + "\" must be " + kind;
        return false;
    }
    out = it->get<T>();
    return true;
}

std::optional<StepRecipe> ReadStep(const std::string& text, std::string& error) {
    StepRecipe step;
    std::string robots = text;
    if (size_t colon = text.find(':'); colon != std::string::npos) {
        std::string shape = text.substr(0, colon);
        robots = text.substr(colon + 1);
        if (shape == "box")
            step.shape = Shape::Box;
        else if (shape == "open")
            step.shape = Shape::Open;
        else if (shape == "wide")
            step.shape = Shape::Wide;
        else if (shape == "bridge")
            step.shape = Shape::Bridge;
        else {
            error = "unknown shape \"" + shape + "\" (box, open, wide, bridge)";
            return std::nullopt;
        }
    }
    for (char c : robots) {
        if (c == ' ') continue;
        if (!std::strchr(kRobotLetters, c)) {
            error = std::string("unknown robot letter '") + c + "' (R D S P X H a)";
            return std::nullopt;
        }
        step.robots += c;
    }
    if (step.robots.find_first_not_of('a') == std::string::npos) {
        error = "a step needs at least one robot of the fight";
        return std::nullopt;
    }
    return step;
}

std::optional<MapRecipe> ReadMap(const nlohmann::json& j, bool boss, std::string& error) {
    MapRecipe m;
    if (!j.is_object()) {
        error = "a recipe is an object";
        return std::nullopt;
    }
    m.palette = "teal";
    bool addSono = false;
    if (!ReadOptional(j, "about", m.about, error) || !ReadOptional(j, "palette", m.palette, error) ||
        !ReadOptional(j, "addSono", addSono, error))
        return std::nullopt;
    if (j.contains("addSono")) m.addSono = addSono;
    if (!KnownPalette(m.palette)) {
        error = "unknown palette \"" + m.palette + "\"";
        return std::nullopt;
    }
    if (!j.contains("charges") || !j["charges"].is_number_integer() || j["charges"].get<int>() < 0) {
        error = "\"charges\" must be a whole number of at least 0";
        return std::nullopt;
    }
    m.charges = j["charges"].get<int>();
    if (!j.contains("par") || !j["par"].is_number() || !(j["par"].get<double>() >= 1) ||
        j["par"].get<double>() > kMaxParSeconds) {
        error = "\"par\" must be the bot's median win in seconds, 1 to " +
                std::to_string(int(kMaxParSeconds)) + " (scripts/par measures it)";
        return std::nullopt;
    }
    m.par = j["par"].get<float>();
    if (j.contains("pace")) {
        if (!j["pace"].is_number() ||
            !(j["pace"].get<double>() >= kMinPace && j["pace"].get<double>() <= kMaxPace)) {
            error = "\"pace\" must be a walking speed of 0.5 to 4 units a second";
            return std::nullopt;
        }
        m.pace = j["pace"].get<float>();
    }
    if (!j.contains("steps") || !j["steps"].is_array() || j["steps"].empty()) {
        error = "\"steps\" must list at least one step";
        return std::nullopt;
    }
    for (const nlohmann::json& s : j["steps"]) {
        if (!s.is_string()) {
            error = "a step is a string such as \"open: R D\"";
            return std::nullopt;
        }
        std::optional<StepRecipe> step = ReadStep(s.get<std::string>(), error);
        if (!step) return std::nullopt;
        m.steps.push_back(*step);
    }
    if (boss) {
        if (!j.contains("boss") || !j["boss"].is_object()) {
            error = "a boss map needs \"boss\": {\"look\", \"hp\", \"firstSpawn\", \"spawnEvery\"}";
            return std::nullopt;
        }
        const nlohmann::json& b = j["boss"];
        BossRecipe r;
        if (!ReadOptional(b, "look", r.look, error) || !ReadOptional(b, "hp", r.hp, error) ||
            !ReadOptional(b, "firstSpawn", r.firstSpawn, error) ||
            !ReadOptional(b, "spawnEvery", r.spawnEvery, error)) {
            error = "boss: " + error;
            return std::nullopt;
        }
        if (r.look < 0 || r.look >= BossLookCount() || r.hp < 1 || r.spawnEvery <= 0 || r.firstSpawn < 0) {
            error = "boss: look 0.." + std::to_string(BossLookCount() - 1) +
                    ", hp at least 1, spawnEvery above 0, firstSpawn at least 0";
            return std::nullopt;
        }
        m.boss = r;
    }
    return m;
}

}  // namespace

Recipes ReadRecipes(const std::string& file, std::vector<std::string>& errors) {
    Recipes out;
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file + ": cannot be read");
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    nlohmann::json doc = engine::ParseJsonOrDiscarded(text.str(), true, &why);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(file + ": not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        return out;
    }
    for (const char* list : {"maps", "bosses"}) {
        if (!doc.contains(list) || !doc[list].is_array()) {
            errors.push_back(file + ": \"" + list + "\" must be a list of recipes");
            continue;
        }
        int n = 0;
        for (const nlohmann::json& j : doc[list]) {
            std::string error;
            std::optional<MapRecipe> m = ReadMap(j, std::string(list) == "bosses", error);
            if (m)
                (std::string(list) == "maps" ? out.maps : out.bosses).push_back(*m);
            else
                errors.push_back(file + ": " + list + "[" + std::to_string(n) + "]: " + error);
            ++n;
        }
    }
    return out;
}

}  // namespace mapgen
