/*
 * Gathers the text keys that the code and the content files use, then looks them up in the table
 * of each language. CheckTexts works in two passes, and the first has to finish before the second:
 * CollectKeys walks the parsed JSON files and fills one map of uses, then each table is compared
 * with that map. Malformed keys and tables are reported on the way, so one run covers both the
 * content and the tables.
 */
#include "checks/texts_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "services/texts.h"

namespace Quovar::GameUtils {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

namespace fs = std::filesystem;

// key -> the first place that uses it ("the code" or a content file).
using Uses = std::map<std::string, std::string>;

// emplace leaves an existing entry alone, so the first user is the one named. The code's keys go
// in first and the files follow in sorted order, which keeps that place the same from run to run.
void Use(Uses& uses, const std::string& key, const std::string& where) {
    uses.emplace(key, where);
}

// Content nests at most 64 objects deep (the loader reports deeper files); the JSON under them may add a
// few levels of its own.
constexpr int kMaxDepth = 256;

// Going into an array and going into an object each cost a level, so 64 objects nested through
// "children" lists use about 128 of the 256.
void CollectKeys(const engine::Json& node, const std::string& file, Uses& uses,
                 std::vector<std::string>& problems, int depth = 0) {
    if (depth > kMaxDepth) return;
    if (node.is_array()) {
        for (const auto& v : node)
            CollectKeys(v, file, uses, problems, depth + 1);
        return;
    }
    if (!node.is_object()) return;
    // Matches at any depth and under any field name, so the check does not depend on where a file
    // keeps its components.
    if (node.contains("type") && node["type"] == "LocalizedText") {
        const engine::Json* key = node.contains("key") ? &node["key"] : nullptr;
        if (!key || !key->is_string() || key->get<std::string>().empty())
            problems.push_back("[TEXTS] " + file +
                               ": a LocalizedText has no \"key\" (a key of Texts/English.json)");
        else
            Use(uses, key->get<std::string>(), file);
    }
    if (node.contains("type") && node["type"] == "AdvertCard" && node.contains("titles")) {
        const engine::Json& titles = node["titles"];
        if (!titles.is_array())
            problems.push_back("[TEXTS] " + file + ": AdvertCard.titles is not a list of text keys");
        else
            for (const auto& t : titles) {
                if (t.is_string() && !t.get<std::string>().empty())
                    Use(uses, t.get<std::string>(), file);
                else
                    problems.push_back("[TEXTS] " + file +
                                       ": AdvertCard.titles holds an empty or non-text key");
            }
    }
    // Only arrays and objects can hold further components, so plain values are not followed.
    for (const auto& [name, value] : node.items())
        if (value.is_structured()) CollectKeys(value, file, uses, problems, depth + 1);
}

}  // namespace

std::vector<std::string> CheckTexts(const std::string& contentRoot) {
    std::vector<std::string> problems;
    Uses uses;
    for (const std::string& key : Texts::CodeKeys())
        Use(uses, key, "the code");

    // Every JSON file but the tables themselves, in path order so the report reads the same each run.
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path root(contentRoot);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        // A link out of the root is the content checker's error, not a file to read.
        if (it->is_regular_file(ec) && it->path().extension() == ".json" &&
            (!it->is_symlink(ec) || engine::Paths::LeadsInside(it->path().string(), contentRoot)))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string rel = fs::relative(p, root, ec).generic_string();
        if (rel.rfind(Texts::FOLDER, 0) == 0) continue;
        engine::Json doc = engine::ParseJsonOrDiscarded(ReadText(p), true);
        if (!doc.is_discarded())
            CollectKeys(doc, rel, uses, problems);  // the content checker reports bad files
    }

    for (const Texts::Language& language : Texts::Languages()) {
        const std::string rel = Texts::FOLDER + language.table + ".json";
        // Opened here just to tell a missing table from a malformed one; ReadText opens it again
        // for the content.
        std::ifstream in(root / rel, std::ios::binary);
        if (!in) {
            problems.push_back("[TEXTS] " + rel + " is missing: write the " + language.table +
                               " table of texts");
            continue;
        }
        engine::Json table = engine::ParseJsonOrDiscarded(ReadText(root / rel), true);
        if (table.is_discarded() || !table.is_object()) {
            problems.push_back("[TEXTS] " + rel + " is not a JSON object of key -> text");
            continue;
        }
        // Keys that start with // are let through whatever they hold.
        for (const auto& [key, value] : table.items())
            if (key.rfind("//", 0) != 0 && (!value.is_string() || value.get<std::string>().empty()))
                problems.push_back("[TEXTS] " + rel + ": \"" + key + "\" is not a text");
        // Presence is enough here, since an empty or non-text value was reported just above. A key
        // missing from two tables gives two lines, both naming its first place of use.
        for (const auto& [key, where] : uses)
            if (!table.contains(key))
                problems.push_back("[TEXTS] " + rel + " has no text \"" + key + "\" (used by " + where + ")");
    }
    return problems;
}

}  // namespace Quovar::GameUtils
