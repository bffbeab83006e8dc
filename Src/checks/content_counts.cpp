/*
 * Reads the JSON documents under the content root and compares the main scene with the other files
 * there, adding one message per problem to a list. CheckCatalogueCounts is the entry: it needs a
 * readable main scene, checks the ResourcesManager numbers against GetCount, then has
 * CheckSingleInstances walk the tree. Both rest on GatherDocument, which flattens a document into
 * components and nested template names. The components are pointers into the parsed document, so
 * the document has to outlive them; TemplateIndex owns the documents for the tree walk.
 */
#include "checks/content_counts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/held_once.h"
#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "engine/content/template_loader.h"

namespace Quovar {
namespace {

namespace fs = std::filesystem;

const char* const kMainScene = "Scenes/Main";

bool AnyFileWithStem(const fs::path& folder, const std::string& stem) {
    std::error_code ec;
    for (const char* ext : {".json", ".png", ".wav", ".ogg"})
        if (fs::exists(folder / (stem + ext), ec)) return true;
    return false;
}

// Relative, '/'-separated, no empty, "." or ".." part: a nested path never reads outside the root.
bool IsResourcePath(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: for "a/" start becomes 2, equal to the size,
    // and the empty part found there is refused.
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// What one object node and its children hold, down to the loader's nesting limit (deeper nodes are
// the loader's error): component types in order, and the templates nested in it.
struct Contents {
    std::vector<const engine::Json*> components;
    std::vector<std::string> nested;
};

// Depth first, a node's own components before its children's, which gives document order. A nested
// template is only noted by name; TemplateIndex opens it later.
void Gather(const engine::Json& node, int depth, Contents& out) {
    if (!node.is_object() || depth >= engine::content::kMaxNesting) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string())
        out.nested.push_back(t->get<std::string>());
    // SingleInstanceClassOf reads "type" as a string without a test of its own, so only components
    // that have one get in.
    if (auto list = node.find("components"); list != node.end() && list->is_array())
        for (const engine::Json& c : *list)
            if (c.is_object() && c.contains("type") && c["type"].is_string()) out.components.push_back(&c);
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const engine::Json& child : *children)
            Gather(child, depth + 1, out);
}

// A document is either an object with a "roots" array or one object node by itself. A discarded
// document is no object, so Gather's first test turns it into empty Contents.
Contents GatherDocument(const engine::Json& doc) {
    Contents out;
    if (doc.is_object() && doc.contains("roots") && doc["roots"].is_array())
        for (const engine::Json& root : doc["roots"])
            Gather(root, 0, out);
    else
        Gather(doc, 0, out);
    return out;
}

// Null when ClassInfo finds no such type or the overload it calls gives null. Callers count under
// the name of the class returned, not under the type string in the component.
const engine::ClassInfo* SingleInstanceClassOf(const engine::Json& component) {
    const engine::ClassInfo* type = engine::ClassInfo::Find(component["type"].get<std::string>());
    return type ? Quovar::SingleInstanceClassOf(*type) : nullptr;
}

// Caches by template path, so a template nested in many places is read once. Entries are not
// erased, and std::map keeps references valid as it grows; that lets Carried recurse while it
// iterates over a stored Contents, and lets callers hold what is returned.
class TemplateIndex {
public:
    explicit TemplateIndex(const std::string& contentRoot) : root_(contentRoot) {}

    // The single-instance classes `path` carries, itself or through the templates it nests.
    const std::map<std::string, int>& Carried(const std::string& path) {
        if (auto it = carried_.find(path); it != carried_.end()) return it->second;
        carried_[path];  // empty while in progress: a nesting cycle ends here
        // Repeats count: if this template names A twice and A carries one Player, found holds
        // Player at 2. The result replaces the empty placeholder only at the end.
        std::map<std::string, int> found;
        for (const engine::Json* component : ContentsOf(path).components)
            if (const engine::ClassInfo* type = SingleInstanceClassOf(*component)) ++found[type->name()];
        for (const std::string& nested : ContentsOf(path).nested)
            for (auto& [name, n] : Carried(nested))
                found[name] += n;
        return carried_[path] = found;
    }

    const Contents& ContentsOf(const std::string& path) {
        if (auto it = contents_.find(path); it != contents_.end()) return it->second;
        // Contents point into the document: keep it for the index's life.
        const engine::Json& doc = documents_[path] = ReadDocument(root_, path);
        return contents_[path] = GatherDocument(doc);
    }

    // Every template nested, directly or not, by `path`.
    void Reach(const std::string& path, std::set<std::string>& reached) {
        // insert().second is false for a template already seen, which ends cycles and keeps a
        // shared template from being walked twice.
        for (const std::string& nested : ContentsOf(path).nested)
            if (reached.insert(nested).second) Reach(nested, reached);
    }

private:
    std::string root_;
    std::map<std::string, engine::Json> documents_;
    std::map<std::string, Contents> contents_;
    std::map<std::string, std::map<std::string, int>> carried_;
};

std::string Names(const std::map<std::string, int>& classes) {
    std::string out;
    for (auto& [name, n] : classes)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A count field's value: 0 when absent, nullopt when ill-typed, fractional or beyond an int (the
// loader's error on this same field).
std::optional<int> CountField(const engine::Json& rm, const char* field) {
    auto v = rm.find(field);
    if (v == rm.end()) return 0;
    if (!v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    // Negated so that NaN, which fails both comparisons, is refused too. The range test comes
    // before int(d) because converting an out-of-range double is undefined. 3.0 passes as 3, 2.5
    // does not.
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())) ||
        d != std::trunc(d))
        return std::nullopt;
    return int(d);
}

void CheckCounts(const engine::Json& rm, const std::string& contentRoot, std::vector<std::string>& problems) {
    struct Count {
        const char* field;
        const char* folder;
        const char* pattern;
    };
    for (const Count& c :
         {Count{"numberMaps", "Maps", "Map*"}, Count{"numberMapsBoss", "MapsBoss", "MapBoss*"}}) {
        const std::optional<int> configured = CountField(rm, c.field);
        // An absent count is 0 and is still compared with the folder; only a nullopt one is
        // skipped.
        if (!configured) continue;
        int present = GetCount(contentRoot, c.folder, c.pattern);
        if (*configured != present)
            problems.push_back(std::string("[CATALOGUE] Scenes/Main.json: ResourcesManager.") + c.field +
                               " is " + std::to_string(*configured) + " but " + c.folder + "/ holds " +
                               std::to_string(present) + " numbered templates");
    }
    // Absent and ill-typed counts both become 0 here, which turns the range check off. With
    // numberMaps at 30, ignoreFirstMapRandom may be 0 to 29, and 30 is reported.
    const int maps = CountField(rm, "numberMaps").value_or(0);
    if (auto v = rm.find("ignoreFirstMapRandom"); v != rm.end() && v->is_number_integer() && maps > 0) {
        const long long first = v->get<long long>();
        if (first < 0 || first >= maps)
            problems.push_back("[CATALOGUE] Scenes/Main.json: ResourcesManager.ignoreFirstMapRandom is " +
                               std::to_string(first) + " but random maps are drawn from 0.." +
                               std::to_string(maps - 1));
    }
}

// The main scene holds each single-instance class once; no other template carries one.
void CheckSingleInstances(const std::string& contentRoot, std::vector<std::string>& problems) {
    TemplateIndex index(contentRoot);
    const std::map<std::string, int>& inMain = index.Carried(kMainScene);
    for (const engine::ClassInfo* c : SingleInstanceClasses()) {
        auto it = inMain.find(c->name());
        const int n = it == inMain.end() ? 0 : it->second;
        if (n != 1)
            problems.push_back(std::string("[CONTENT] Scenes/Main.json: holds ") + std::to_string(n) + " " +
                               c->name() + " components; the game needs exactly one");
    }
    // What the main scene reaches is already in its own count, so the walk below leaves it out.
    std::set<std::string> partOfMain;
    index.Reach(kMainScene, partOfMain);
    std::error_code ec;
    // Calls in the body write to the same ec, but increment sets it afresh before the condition
    // reads it, so a failed test on one entry does not end the walk.
    for (auto it = fs::recursive_directory_iterator(contentRoot, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // The content lister reports a link out of the root; reading through it would leave the root.
        if (it->is_symlink(ec) && !engine::Paths::LeadsInside(it->path().string(), contentRoot)) continue;
        std::string path = fs::relative(it->path(), contentRoot, ec).replace_extension().generic_string();
        if (path.rfind("Scenes/", 0) == 0 || path.rfind("Controllers/", 0) == 0 || partOfMain.count(path))
            continue;
        const Contents& c = index.ContentsOf(path);
        // Counts this file's own components, not Carried, so a class brought in by nesting is
        // reported by the loop below under the nested template's name.
        std::map<std::string, int> own;
        for (const engine::Json* component : c.components)
            if (const engine::ClassInfo* type = SingleInstanceClassOf(*component)) ++own[type->name()];
        if (!own.empty())
            problems.push_back(
                "[CONTENT] " + path + ".json: carries " + Names(own) +
                ", which the game holds once, in Scenes/Main: an instance of this template would "
                "start a second one");
        for (const std::string& nested : std::set<std::string>(c.nested.begin(), c.nested.end()))
            if (const auto& carried = index.Carried(nested); !carried.empty())
                problems.push_back("[CONTENT] " + path + ".json: nests " + nested + ", which carries " +
                                   Names(carried) + " (held once, in Scenes/Main)");
    }
}

}  // namespace

// A refused path and a file that does not open give the same discarded value, which GatherDocument
// accepts.
engine::Json ReadDocument(const std::string& contentRoot, const std::string& path) {
    if (!IsResourcePath(path)) return engine::Json(engine::Json::value_t::discarded);
    std::ifstream in(fs::path(contentRoot) / (path + ".json"), std::ios::binary);
    if (!in) return engine::Json(engine::Json::value_t::discarded);
    std::ostringstream text;
    text << in.rdbuf();
    return engine::ParseJsonOrDiscarded(std::move(text).str(), true);
}

// Do not pass a temporary document and keep the result: the pointers dangle once that document is
// gone.
std::vector<const engine::Json*> ComponentsOf(const engine::Json& doc) {
    return GatherDocument(doc).components;
}

// With Map0, Map1 and Map3 present the result is 2: the gap ends the count and Map3 is not seen. A
// pattern without a star gets the number at its end.
int GetCount(const std::string& contentRoot, const std::string& folder, const std::string& pattern) {
    fs::path dir = fs::path(contentRoot) / folder;
    size_t star = pattern.find('*');
    int n = 0;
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
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(contentRoot) / (std::string(kMainScene) + ".json"), ec)) {
        problems.push_back("[CONTENT] Scenes/Main.json: the main scene is missing; the game cannot start");
        return problems;
    }
    // rm will point into scene, so scene has to stay alive until CheckCounts is done.
    engine::Json scene = ReadDocument(contentRoot, kMainScene);
    if (scene.is_discarded()) return problems;  // the content checker reports the file itself
    const engine::Json* rm = nullptr;
    // Looks at the scene's own objects, not inside nested templates, and takes the first match in
    // document order.
    for (const engine::Json* c : GatherDocument(scene).components)
        if ((*c)["type"] == "ResourcesManager") {
            rm = c;
            break;
        }
    if (!rm)
        problems.push_back("[CATALOGUE] Scenes/Main.json: no ResourcesManager component");
    else
        CheckCounts(*rm, contentRoot, problems);
    CheckSingleInstances(contentRoot, problems);
    return problems;
}

}  // namespace Quovar
