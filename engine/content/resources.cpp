/*
 * Finds content by path, builds or decodes it at the first request and answers later ones from a
 * cache held by the current World. ResourceCache sends GameObject and component types to the
 * template builder and other types to the registered asset loaders. Building a template can call
 * back into the cache for files it nests or references, so the cache tracks templates in progress
 * to tell a cycle from a back reference. Scenes are not cached: LoadScene reads the file each time
 * and wakes the roots after building. Inner functions fail with null and an error text, empty when
 * the problem is already logged.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/asset_loader.h"
#include "engine/content/field_reader.h"
#include "engine/content/internal/content_files.h"
#include "engine/content/internal/resource_cache.h"
#include "engine/content/template_loader.h"
#include "engine/content/text_asset.h"
#include "engine/content/texture.h"
#include "engine/world/internal/world_access.h"

namespace engine {
namespace content {
namespace {

enum class TemplateUse {
    Load,  // a reference or a Load call: a template still being built is fine (its root exists)
    Nest,  // a nested-template node: a template being built is a cycle
    List,  // LoadAll: a text file that is not a template is skipped quietly
};

// The part after the last slash: "Maps/Map0" gives "Map0", and a path without a slash is returned
// whole.
std::string Stem(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTemplateType(const ClassInfo& type) {
    return type.IsA(Component::StaticClass()) || type.IsA(GameObject::StaticClass());
}

// GameObject and its base classes, such as Object, get the root itself; another class gets what
// GetComponent finds, null when the root has none.
Object* PickOnRoot(GameObject* root, const ClassInfo& type) {
    if (GameObject::StaticClass().IsA(type)) return root;
    return root->GetComponent(type);
}

// Owned by the World (a frame system without phases), so cached templates and assets go with it.
class ResourceCache final : public FrameSystem {
public:
    explicit ResourceCache(World& world) : world_(world) {}
    void RunPhase(FramePhase) override {}
    unsigned phases() const override { return 0; }

    GameObject* Template(const std::string& path, std::string& error, TemplateUse use);
    Object* Asset(const std::string& path, const ClassInfo& type, std::string& error);

private:
    // What is known of one key. Several keys may point at one asset through `object`, but a single
    // entry holds it in `owned`.
    struct Entry {
        Ref<Object> object;
        std::unique_ptr<Object> owned;  // assets; templates belong to the asset scene
        bool broken = false;            // read and found unusable (already reported): not read again
        bool notTemplate = false;       // a text file LoadAll skipped
    };
    // One entry per content root, kind and path; unordered_map keeps references valid while nested
    // loads add entries.
    Entry& At(std::string_view kind, const std::string& path) {
        // Newlines separate the parts, so the same path can be stored once per kind. The kind is
        // "template", "sprite", a class name or a file extension. Looking up a new key creates an
        // empty entry, which counts as not loaded yet.
        return entries_[Paths::ResourcesDir() + '\n' + std::string(kind) + '\n' + path];
    }
    std::string Cycle(const std::string& path) const;

    World& world_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> building_;  // templates being built, outermost first
};

// With A building B and B nesting A, `building_` is {A, B} and the result is "template cycle: A ->
// B -> A".
std::string ResourceCache::Cycle(const std::string& path) const {
    std::string chain;
    auto first = std::find(building_.begin(), building_.end(), path);
    for (auto it = first; it != building_.end(); ++it)
        chain += *it + " -> ";
    return "template cycle: " + chain + path;
}

// Answers from the cache when the root exists, else reads, parses and builds the file. A Load
// during the build gets the unfinished root, which is enough to store a reference to it; a Nest
// would have to copy an unfinished tree, so it fails as a cycle.
GameObject* ResourceCache::Template(const std::string& path, std::string& error, TemplateUse use) {
    bool inProgress = std::find(building_.begin(), building_.end(), path) != building_.end();
    if (inProgress && use == TemplateUse::Nest) {
        error = Cycle(path);
        return nullptr;
    }
    Entry& entry = At("template", path);
    if (Object* root = entry.object.get()) return static_cast<GameObject*>(root);
    if (inProgress) {  // referenced before its root exists: only a template nesting itself gets here
        error = Cycle(path);
        return nullptr;
    }
    // Null without an error text: the file was reported when it was read, or LoadAll has skipped
    // it before. `notTemplate` counts for List alone, so an explicit Load still goes on to build
    // the file.
    if (entry.broken || (entry.notTemplate && use == TemplateUse::List)) return nullptr;

    const std::string full = ResourceFile(path, ".json");
    std::string text;
    // A missing file leaves the entry unmarked, so a file added later is found by the next
    // request.
    if (!IsRegularFile(full)) {
        error = "template \"" + path + "\" not found";
        return nullptr;
    }
    const std::string file = path + ".json";
    Json doc;
    CountFileRead();
    if (!ReadWholeFile(full, text)) {
        error = "cannot read " + file;
        return nullptr;
    }
    if (!ParseJsonText(text, file, doc)) {
        At("template", path).broken = true;
        return nullptr;
    }
    if (use == TemplateUse::List && ClassifyDocument(doc) != DocumentKind::Template) {
        At("template", path).notTemplate = true;
        return nullptr;
    }
    // The path stays on the stack for the whole build, resolving of references included. The
    // callback stores the root as soon as it is created, so files loaded by this build can refer
    // back to it.
    building_.push_back(path);
    GameObject* root = BuildTemplate(doc, file, Stem(path), world_.assets(),
                                     [&](GameObject* r) { At("template", path).object = Ref<Object>(r); });
    building_.pop_back();
    if (!root) At("template", path).broken = true;
    return root;
}

// Looks under the asked type, then under the file's extension, then on disk. A base class and a
// derived class that lead to one file thus share one object.
Object* ResourceCache::Asset(const std::string& path, const ClassInfo& type, std::string& error) {
    if (&type == &Sprite::StaticClass()) {
        // A sprite shows a whole texture: it shares the texture's file and cache entry.
        if (Object* sprite = At("sprite", path).object.get()) return sprite;
        auto* texture = static_cast<Texture2D*>(Asset(path, Texture2D::StaticClass(), error));
        if (!texture) {
            // An empty error means a broken picture that is already logged, so it stays empty.
            if (!error.empty()) error = "Sprite \"" + path + "\" not found";
            return nullptr;
        }
        auto sprite = std::make_unique<Sprite>(Ref<Texture2D>(texture));
        sprite->SetName(Stem(path));
        Entry& entry = At("sprite", path);
        entry.object = Ref<Object>(sprite.get());
        entry.owned = std::move(sprite);
        return entry.object.get();
    }
    // Asked for before: answer from memory without looking at the disk.
    if (Object* known = At(type.name(), path).object.get()) return known;
    const AssetLoader* loader = nullptr;
    std::string full;
    // The first loader in the list that makes the type and has a file at this path wins, so the
    // list order decides between two extensions on one stem.
    for (const AssetLoader& l : AssetLoaders()) {
        if (!l.type->IsA(type)) continue;
        full = ResourceFile(path, l.extension);
        if (IsRegularFile(full)) {
            loader = &l;
            break;
        }
    }
    if (!loader) {
        error = type.name() + " \"" + path + "\" not found";
        return nullptr;
    }
    // This entry is keyed by the file, not by the type asked for, and owns the object. The type's
    // entry is an alias that spares the search next time.
    Entry& entry = At(loader->extension, path);
    if (Object* asset = entry.object.get()) {
        At(type.name(), path).object = Ref<Object>(asset);
        return asset;
    }
    if (entry.broken) return nullptr;
    CountFileRead();
    std::string why;
    std::unique_ptr<Object> asset = loader->load(full, why);
    if (!asset) {
        // Reported here, so `error` stays empty and callers do not log it again.
        ReportError(path + loader->extension, "", why.empty() ? "cannot be decoded" : why);
        entry.broken = true;
        return nullptr;
    }
    asset->SetName(Stem(path));
    entry.object = Ref<Object>(asset.get());
    entry.owned = std::move(asset);
    At(type.name(), path).object = entry.object;
    return entry.object.get();
}

ResourceCache* CurrentCache(std::string& error) {
    World* world = World::Current();
    if (!world) {
        error = "no World is running";
        return nullptr;
    }
    return &world->GetSystem<ResourceCache>();
}

bool CheckPath(const std::string& path, std::string& error) {
    if (IsSafeResourcePath(path)) return true;
    error = "\"" + path + "\" is not a resource path (relative, '/'-separated, no \".\" or \"..\")";
    return false;
}

}  // namespace

GameObject* NestedTemplate(const std::string& path, std::string& error) {
    ResourceCache* cache = CurrentCache(error);
    if (!cache || !CheckPath(path, error)) return nullptr;
    return cache->Template(path, error, TemplateUse::Nest);
}

Object* FindResource(const std::string& path, const ClassInfo& type, std::string& error) {
    ResourceCache* cache = CurrentCache(error);
    if (!cache || !CheckPath(path, error)) return nullptr;
    // Plain Object does not say which kind is meant: a .json file at the path makes it a template,
    // otherwise the asset loaders are tried.
    bool wantsTemplate = IsTemplateType(type) ||
                         (&type == &Object::StaticClass() && IsRegularFile(ResourceFile(path, ".json")));
    if (!wantsTemplate) return cache->Asset(path, type, error);
    GameObject* root = cache->Template(path, error, TemplateUse::Load);
    if (!root) return nullptr;
    Object* picked = PickOnRoot(root, type);
    if (!picked) error = "the root of template \"" + path + "\" has no " + type.name();
    return picked;
}

}  // namespace content

namespace Resources {

Object* Load(std::string_view path, const ClassInfo& type) {
    std::string error;
    Object* found = content::FindResource(std::string(path), type, error);
    if (!found && !error.empty()) Log::Error("[CONTENT] Resources::Load: " + error);
    return found;
}

// Walks the files below the folder and loads those that can give the type. A failing file is left
// out and the rest still load.
std::vector<Object*> LoadAll(std::string_view folder, const ClassInfo& type) {
    namespace fs = std::filesystem;
    std::string error;
    content::ResourceCache* cache = content::CurrentCache(error);
    const std::string base(folder);
    // An empty folder means the content root, so it skips the path check.
    if (!cache || (!base.empty() && !content::CheckPath(base, error))) {
        Log::Error("[CONTENT] Resources::LoadAll: " + error);
        return {};
    }
    const fs::path dir = fs::path(Paths::ResourcesDir()) / base;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};

    const std::vector<content::ContentFile> files =
        content::ListContentFiles(dir.string(), std::string(base));

    const bool templates = content::IsTemplateType(type);
    const bool sprites = &type == &Sprite::StaticClass();
    std::vector<Object*> out;
    for (const content::ContentFile& f : files) {
        if (!content::IsSafeResourcePath(f.path)) continue;
        Object* found = nullptr;
        std::string why;
        if (templates) {
            if (f.extension != ".json") continue;
            if (GameObject* root = cache->Template(f.path, why, content::TemplateUse::List))
                found = content::PickOnRoot(root, type);
        } else {
            // Sprites are made from textures, so the file test looks for a loader that makes a
            // texture.
            const ClassInfo& produced = sprites ? Texture2D::StaticClass() : type;
            bool known = std::any_of(AssetLoaders().begin(), AssetLoaders().end(), [&](const AssetLoader& l) {
                return l.extension == f.extension && l.type->IsA(produced);
            });
            if (!known) continue;
            found = cache->Asset(f.path, type, why);
        }
        if (!why.empty()) Log::Error("[CONTENT] Resources::LoadAll: " + why);
        // Files that share a stem, such as A.json and A.txt, can lead to one cached object, which
        // is listed once.
        if (found && std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
    }
    return out;
}

bool Exists(std::string_view path) {
    if (FileExists(path, ".json")) return true;
    for (const AssetLoader& l : AssetLoaders())
        if (FileExists(path, l.extension)) return true;
    return false;
}

// The path check comes first, so a path such as "../x" is refused before the disk is asked.
bool FileExists(std::string_view path, std::string_view extension) {
    return content::IsSafeResourcePath(path) &&
           content::IsRegularFile(content::ResourceFile(path, extension));
}

nlohmann::json LoadJson(std::string_view path) {
    const std::string p(path);
    std::string error;
    auto* text = static_cast<TextAsset*>(content::FindResource(p, TextAsset::StaticClass(), error));
    if (!text) {
        // Missing is an ordinary answer here (callers probe optional records); broken files were reported.
        if (!error.empty()) Log::Info("[ JSON: " + p + " not found !");
        return nullptr;
    }
    // The extension is worked out again just to name the file in a parse error.
    const char* extension = content::IsRegularFile(content::ResourceFile(p, ".json")) ? ".json" : ".txt";
    Json doc;
    content::ParseJsonText(text->text(), p + extension, doc);
    return doc;
}

std::vector<GameObject*> LoadScene(std::string_view path) {
    const std::string p(path);
    std::string error;
    World* world = World::Current();
    if (!world) error = "no World is running";
    // Clearing `world` skips the file test below, so the path error is not replaced by a "not
    // found".
    if (world && !content::CheckPath(p, error)) world = nullptr;
    const std::string full = content::ResourceFile(p, ".json");
    if (world && !content::IsRegularFile(full)) error = "scene \"" + p + "\" not found";
    if (!error.empty()) {
        Log::Error("[CONTENT] Resources::LoadScene: " + error);
        return {};
    }
    const std::string file = p + ".json";
    std::string text;
    Json doc;
    content::CountFileRead();
    if (!content::ReadWholeFile(full, text)) {
        Log::Error("[CONTENT] Resources::LoadScene: cannot read " + file);
        return {};
    }
    if (!content::ParseJsonText(text, file, doc)) return {};
    std::vector<GameObject*> roots = content::BuildScene(doc, file, world->scene());
    // Every root exists before the first Awake, so one root's Awake can find objects under another.
    std::vector<Ref<GameObject>> alive(roots.begin(), roots.end());
    // Announcing is a separate pass, so the World is told of the roots before the first one is
    // woken. The Refs are tested because an Awake may destroy a later root.
    for (auto& r : alive)
        if (r) WorldAccess::NotifyInstantiated(*world, *r);
    for (auto& r : alive)
        if (r) world->scene().WakeTree(r.get());
    return roots;
}

void UnloadUnusedAssets() {}

int FileReadCount() {
    return content::FileReadCount();
}

}  // namespace Resources
}  // namespace engine
