/*
 * Parses the level file and turns the entries of its "maps" and "bosses" lists into checked
 * MapRecipes. ReadRecipes hands each entry to ReadMap, which passes step strings to ReadStep and
 * most single fields to ReadOptional and ReadNumber. A helper signals failure by its return value
 * and leaves the reason in the `error` string, to which the callers add where it happened. An
 * entry stops at its first problem and is left out, while later entries are still read, so one run
 * can report several bad recipes.
 */
#include "tools/mapgen/recipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Src/core/content_limits.h"
#include "engine/base/json.h"
#include "tools/mapgen/map_builder.h"

namespace mapgen {
namespace {

// Case matters: 'a' is accepted, 'A' is not. ReadStep's error message spells the letters out
// again, so a new one goes in both places.
constexpr const char* kRobotLetters = "RDSPXHa";
using Quovar::ContentLimits::kMaxCharges;
using Quovar::ContentLimits::kMaxHitPoints;
using Quovar::ContentLimits::kMaxRobotsPerStep;
using Quovar::ContentLimits::kMaxStepsPerMap;
// A boss's spawner: its first throw and the time between throws, in seconds.
constexpr double kMinSpawnSeconds = 0.5;
constexpr double kMaxSpawnSeconds = 600;
constexpr double kMaxParSeconds = 600;
constexpr double kMinPace = 0.5, kMaxPace = 4;

// An optional text or true/false field: true when it is absent (out keeps its default) or of that kind;
// false, with `error` naming the field, when it holds something else.
template <class T>
bool ReadOptional(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Any T other than bool is checked as text. A null counts as present, so it is refused instead
    // of keeping the default.
    const bool isBool = std::is_same_v<T, bool>;
    if (isBool ? !it->is_boolean() : !it->is_string()) {
        error = std::string("\"") + key + "\" must be " + (isBool ? "true or false" : "a text");
        return false;
    }
    out = it->get<T>();
    return true;
}

// A number field within lo..hi, whole when T is an integer type. Absent: true, `out` keeps its default,
// unless the field is required. Checked before narrowing: 1e39 is no float and 4294967301 no int.
template <class T>
bool ReadNumber(const nlohmann::json& j, const char* key, double lo, double hi, bool required, T& out,
                std::string& error) {
    auto it = j.find(key);
    const bool whole = std::is_integral_v<T>;
    auto fail = [&] {
        // Ten digits keep a limit readable: at the stream's usual six, 1234567 would print as
        // 1.23457e+06.
        std::ostringstream text;
        text << std::setprecision(10) << "\"" << key << "\" must be "
             << (whole ? "a whole number" : "a number") << " from " << lo << " to " << hi;
        error = text.str();
        return false;
    };
    if (it == j.end()) return required ? fail() : true;
    // The library counts unsigned values as integers too, but 3.0 as a float, so a whole-number
    // field takes 3 and refuses 3.0.
    if (whole ? !it->is_number_integer() : !it->is_number()) return fail();
    // An unsigned value above 2^63 read as signed would wrap to a negative one.
    const double value = it->is_number_unsigned() ? double(it->get<unsigned long long>()) : it->get<double>();
    if (!(value >= lo && value <= hi)) return fail();  // also NaN
    out = T(value);                                    // a whole value in range is exact in a double
    return true;
}

// A character as a message shows it: a letter as itself, anything else by its code.
std::string Shown(char c) {
    if (c >= '!' && c <= '~') return std::string("'") + c + "'";
    char code[16];
    // The cast matters where plain char is signed: the byte 0xC3 shows as 195, not -61.
    std::snprintf(code, sizeof code, "code %d", int(static_cast<unsigned char>(c)));
    return code;
}

std::optional<StepRecipe> ReadStep(const std::string& text, std::string& error) {
    StepRecipe step;
    std::string robots = text;
    // Splits at the first colon: "open: R D" gives the shape "open" and the text " R D", which the
    // loop below packs to "RD". Without a colon the whole text is robots and the shape stays Box.
    // The shape must match exactly, so "open : R" fails on the space before the colon.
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
        // A string_view search: strchr would find the letters' own terminator for a NUL.
        if (std::string_view(kRobotLetters).find(c) == std::string_view::npos) {
            error = "unknown robot letter " + Shown(c) + " (R D S P X H a)";
            return std::nullopt;
        }
        step.robots += c;
    }
    // Strays count towards this limit as well.
    if (int(step.robots.size()) > kMaxRobotsPerStep) {
        error = std::to_string(step.robots.size()) + " robots, more than the " +
                std::to_string(kMaxRobotsPerStep) + " a step may hold";
        return std::nullopt;
    }
    // An empty string gives npos too, so "open:" and "a a" are both refused here.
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
    // Copied only when the key is there, so an explicit false stays distinct from unset.
    if (j.contains("addSono")) m.addSono = addSono;
    std::string path = "straight";
    if (!ReadOptional(j, "path", path, error)) return std::nullopt;
    const std::pair<const char*, Path> paths[] = {{"straight", Path::Straight},
                                                  {"left", Path::Left},
                                                  {"right", Path::Right},
                                                  {"zigzag", Path::Zigzag},
                                                  {"climb", Path::Climb}};
    auto known =
        std::find_if(std::begin(paths), std::end(paths), [&](const auto& p) { return path == p.first; });
    if (known == std::end(paths)) {
        error = "unknown path \"" + path + "\" (straight, left, right, zigzag, climb)";
        return std::nullopt;
    }
    m.path = known->second;
    if (!KnownPalette(m.palette)) {
        error = "unknown palette \"" + m.palette + "\"";
        return std::nullopt;
    }
    // Required: MapRecipe's default of 3 never stands in for a missing field.
    if (!ReadNumber(j, "charges", 0, kMaxCharges, true, m.charges, error)) return std::nullopt;
    // The contains test must come first: operator[] with a missing key is undefined behaviour on a
    // const JSON object. A par of 0, the struct's default, is refused like a missing one.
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
    // The type is tested before the size because size() answers for other kinds too: an object
    // counts its members and a lone string gives 1.
    if (!j.contains("steps") || !j["steps"].is_array() || j["steps"].empty() ||
        j["steps"].size() > size_t(kMaxStepsPerMap)) {
        error = "\"steps\" must list 1 to " + std::to_string(kMaxStepsPerMap) + " steps";
        return std::nullopt;
    }
    for (size_t i = 0; i < j["steps"].size(); ++i) {
        const nlohmann::json& s = j["steps"][i];
        std::optional<StepRecipe> step;
        if (!s.is_string())
            error = "a step is a string such as \"open: R D\"";
        else
            step = ReadStep(s.get<std::string>(), error);
        if (!step) {
            // Counted from 0. With the prefix ReadRecipes adds, a bad second step of the first map
            // is reported under maps[0]: steps[1].
            error = "steps[" + std::to_string(i) + "]: " + error;
            return std::nullopt;
        }
        m.steps.push_back(*step);
    }
    if (boss) {
        if (!j.contains("boss") || !j["boss"].is_object()) {
            error = "a boss map needs \"boss\": {\"look\", \"hp\", \"firstSpawn\", \"spawnEvery\"}";
            return std::nullopt;
        }
        const nlohmann::json& b = j["boss"];
        BossRecipe r;
        // Fields left out keep BossRecipe's defaults, so an empty object is a valid boss. Looks
        // are numbered from 0, hence the count less one. The first throw may come at 0 seconds,
        // but the time between throws has a floor of half a second.
        if (!ReadNumber(b, "look", 0, BossLookCount() - 1, false, r.look, error) ||
            !ReadNumber(b, "hp", 1, kMaxHitPoints, false, r.hp, error) ||
            !ReadNumber(b, "firstSpawn", 0, kMaxSpawnSeconds, false, r.firstSpawn, error) ||
            !ReadNumber(b, "spawnEvery", kMinSpawnSeconds, kMaxSpawnSeconds, false, r.spawnEvery, error)) {
            error = "boss: " + error;
            return std::nullopt;
        }
        m.boss = r;
    }
    return m;
}

}  // namespace

// Adds to `errors` without clearing it. The result can hold good recipes even when others failed,
// so a caller has to look at `errors` to know whether the whole file was read.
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
            // Refused entries are counted too, so the number in a message is the entry's position
            // in the file's list.
            ++n;
        }
    }
    return out;
}

}  // namespace mapgen
