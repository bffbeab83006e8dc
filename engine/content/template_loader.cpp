/*
 * Turns parsed template and scene JSON into trees of unwoken objects. Both entry points run a
 * Builder in two stages: it creates the nodes recursively while the field reader collects
 * references, then resolves these once the objects of the file exist. A nested template node
 * fetches the finished tree through the resource cache and clones it, which may start the build of
 * another file inside this one. Faults in the content are reported with file and place, and
 * building goes on with what is left. Active flags are refreshed last, over the whole tree.
 */
#include "engine/content/template_loader.h"

#include "engine/content/field_reader.h"
#include "engine/content/internal/resource_cache.h"
#include "engine/object/game_object.h"
#include "engine/object/layer_mask.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine::content {
namespace {

// Keys that begin with "//" are notes in the JSON, which the loops over keys pass over without an
// error.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// Joins with one slash: "Arm" and "Hand" give "Arm/Hand". An empty side adds no slash, so children
// of a template root, whose path is "", have their plain names as paths.
std::string Join(const std::string& parent, const std::string& name) {
    if (parent.empty() || name.empty()) return parent.empty() ? name : parent;
    return parent + "/" + name;
}

std::string Display(const std::string& path) {
    return path.empty() ? "(root)" : path;
}

std::string Stem(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names a list element in messages: "children" and 2 give "children[2]".
std::string Index(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Top-down, so every object's hierarchy flag follows its parent once overrides changed active flags.
void RefreshActiveFlags(GameObject* go) {
    detail::SetActiveSelfUnwoken(go, go->activeSelf());
    for (Transform* child : go->transform()->children())
        RefreshActiveFlags(child->gameObject());
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// The nesting level of the node being built, in the file being built.
thread_local int t_depth = 0;

// A file's build starts at level 0 and gives the level back when it ends (a nested template's own build
// runs inside the build of the file that first names it).
struct FileDepth {
    // Initialised before the constructor body runs, so it takes the outer file's level before the
    // reset to 0.
    int saved = t_depth;
    FileDepth() { t_depth = 0; }
    ~FileDepth() { t_depth = saved; }
};

// Levels of a built tree, its root counted: at most kMaxNesting, as it was built under the cap.
int Height(const Transform* t) {
    // A leaf gives 1 and a parent of one leaf gives 2. Placed at level 3, that parent's tree
    // reaches level 3 - 1 + 2 = 4 in BuildNested's check.
    int below = 0;
    for (int i = 0; i < t->childCount(); ++i)
        below = std::max(below, Height(t->GetChild(i)));
    return below + 1;
}

// Builds the nodes of one file. It holds the file's unresolved references between BuildNode and
// ResolveRefs, so both must be called on the same Builder, with ResolveRefs after the last node.
class Builder {
public:
    Builder(const std::string& file, Scene& scene) : file_(file), scene_(scene), reader_(file, refs_) {}

    // Builds `node` under `parent`. `parentPath` is the parent's path in the file's namespace and
    // `slot` where the node sits, for messages. A template root has the path "" and is named `stem`
    // unless the node names it.
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& parentPath,
                          const std::string& slot, bool templateRoot, const std::string& stem,
                          const std::function<void(GameObject*)>& onRoot);

    // Resolves every reference met while building; `lookup` finds an object by path in this file.
    void ResolveRefs(const std::function<GameObject*(const std::string&)>& lookup);

private:
    GameObject* BuildNested(const Json& node, Transform* parent, const std::string& parentPath,
                            const std::string& slot, bool templateRoot, const std::string& stem,
                            const std::function<void(GameObject*)>& onRoot);
    void ApplyObjectKeys(GameObject* go, const Json& node, const std::string& where);
    void ApplyTransform(Transform* t, const Json& v, const std::string& where);
    void ApplyLayer(GameObject* go, const Json& v, const std::string& where);
    void AddComponents(GameObject* go, const Json& node, const std::string& where);
    void AddChildren(GameObject* go, const Json& node, const std::string& path, const std::string& where);
    void ApplyOverrides(GameObject* nestedRoot, const Json& overrides, const std::string& path,
                        const std::string& templatePath);
    void CheckKeys(const Json& node, bool nested, const std::string& where);
    void Error(const std::string& where, const std::string& message) { ReportError(file_, where, message); }

    // Held by reference: the string must outlive the Builder.
    const std::string& file_;
    Scene& scene_;
    // The reader gets this list in the constructor. It is declared before `reader_`, and members
    // are constructed in that order, so the list exists first.
    std::vector<PendingRef> refs_;
    FieldReader reader_;
};

GameObject* Builder::BuildNode(const Json& node, Transform* parent, const std::string& parentPath,
                               const std::string& slot, bool templateRoot, const std::string& stem,
                               const std::function<void(GameObject*)>& onRoot) {
    // Every level is a few frames of stack, here and in every walk over the finished tree. A file counts
    // its own levels (a nested template is built, and cached, whole); its copies are counted where they
    // are placed (BuildNested).
    if (t_depth >= kMaxNesting) {
        Error(slot, "objects nest deeper than " + std::to_string(kMaxNesting) +
                        " levels (children and nested templates): this node and all below it are skipped");
        return nullptr;
    }
    // Counted by scope, so each return below gives the level back.
    struct Level {
        Level() { ++t_depth; }
        ~Level() { --t_depth; }
    } level;
    if (!node.is_object()) {
        Error(slot, std::string("expected an object node, got ") + JsonKindName(node));
        return nullptr;
    }
    // The level is already counted here, so BuildNested runs with `t_depth` at this node's own
    // level and must not count it again.
    if (node.contains("template"))
        return BuildNested(node, parent, parentPath, slot, templateRoot, stem, onRoot);

    std::string name = templateRoot ? stem : "GameObject";
    const Json* nameValue = node.contains("name") ? &node["name"] : nullptr;
    if (nameValue && nameValue->is_string()) name = nameValue->get<std::string>();
    GameObject* go = scene_.CreateObject(name, parent);
    // Called before components and children are added, so the cache can hand out the root to files
    // loaded further down that refer back to it.
    if (templateRoot && onRoot) onRoot(go);
    const std::string path = templateRoot ? "" : Join(parentPath, name);
    const std::string where = Display(path);
    if (nameValue && !nameValue->is_string())
        Error(where + " > name", std::string("expected a string, got ") + JsonKindName(*nameValue));
    ApplyObjectKeys(go, node, where);
    // Components come before children: a template nested among the children resolves its
    // references during its own build, and may ask for a component of this unfinished root.
    AddComponents(go, node, where);
    AddChildren(go, node, path, where);
    // Unknown keys are reported, but the node is kept.
    CheckKeys(node, false, where);
    return go;
}

// Builds a node that copies another template: it fetches the original, checks the depth, clones
// the tree and applies the node's own keys to the clone. The cached original is left as it was, so
// further nodes can copy it.
GameObject* Builder::BuildNested(const Json& node, Transform* parent, const std::string& parentPath,
                                 const std::string& slot, bool templateRoot, const std::string& stem,
                                 const std::function<void(GameObject*)>& onRoot) {
    const Json& templatePath = node["template"];
    const Json* nameValue = node.contains("name") ? &node["name"] : nullptr;
    const bool named = nameValue && nameValue->is_string();
    if (!templatePath.is_string()) {
        Error(slot + " > template",
              std::string("expected a template path, got ") + JsonKindName(templatePath));
        return nullptr;
    }
    const std::string source = templatePath.get<std::string>();
    // Nothing is cloned yet, so a message about the template shows the node's own name or else the
    // last part of the path: "Prefabs/Robot" gives "Robot".
    const std::string guess = named ? nameValue->get<std::string>() : Stem(source);
    std::string error;
    GameObject* original = NestedTemplate(source, error);
    if (!original) {
        // An empty error means the template's own file has been reported already.
        if (!error.empty()) Error(Display(templateRoot ? "" : Join(parentPath, guess)), error);
        return nullptr;
    }
    // This node is at level t_depth; the copy's deepest object lands height - 1 levels below it.
    if (t_depth - 1 + Height(original->transform()) > kMaxNesting) {
        Error(slot, "objects nest deeper than " + std::to_string(kMaxNesting) +
                        " levels (children and nested templates): this node and all below it are skipped");
        return nullptr;
    }
    GameObject* go = detail::CloneTreeUnwoken(scene_, original, parent);
    // Without a usable "name", a template root takes the file's stem, and another node keeps the
    // name the clone came with.
    if (named)
        go->SetName(nameValue->get<std::string>());
    else if (templateRoot)
        go->SetName(stem);
    if (templateRoot && onRoot) onRoot(go);
    const std::string path = templateRoot ? "" : Join(parentPath, go->name());
    const std::string where = Display(path);
    if (nameValue && !named)
        Error(where + " > name", std::string("expected a string, got ") + JsonKindName(*nameValue));
    ApplyObjectKeys(go, node, where);
    // Overrides run before this node's own components and children are added, so they reach the
    // template's content and not the additions.
    if (node.contains("overrides")) ApplyOverrides(go, node["overrides"], path, source);
    AddComponents(go, node, where);
    AddChildren(go, node, path, where);
    CheckKeys(node, true, where);
    return go;
}

// Applies the keys that plain and nested nodes share. Absent keys change nothing, so a nested copy
// keeps its template's values, and a value that cannot be read leaves the old one in place.
void Builder::ApplyObjectKeys(GameObject* go, const Json& node, const std::string& where) {
    if (node.contains("active")) {
        bool active = true;
        if (reader_.ReadBool(node["active"], active, where + " > active"))
            detail::SetActiveSelfUnwoken(go, active);
    }
    if (node.contains("layer")) ApplyLayer(go, node["layer"], where + " > layer");
    if (node.contains("transform"))
        ApplyTransform(go->transform(), node["transform"], where + " > transform");
}

// Accepts a layer name or a number. The layer changes only when the name is known or the number
// lies in 0..31; 31 is set, 32 is reported.
void Builder::ApplyLayer(GameObject* go, const Json& v, const std::string& where) {
    if (v.is_string()) {
        int layer = LayerMask::NameToLayer(v.get<std::string>());
        if (layer < 0)
            Error(where, "unknown layer \"" + v.get<std::string>() + "\"");
        else
            go->SetLayer(layer);
        return;
    }
    if (!v.is_number()) {
        Error(where, std::string("expected a layer number or name, got ") + JsonKindName(v));
        return;
    }
    int layer = 0;
    if (!reader_.ReadInt(v, layer, where)) return;
    if (layer < 0 || layer > 31)
        Error(where, "layer " + std::to_string(layer) + " is outside 0..31");
    else
        go->SetLayer(layer);
}

// Sets the parts of the local transform that the JSON names. The others stay as they are, so an
// override can move an object without touching its rotation or scale.
void Builder::ApplyTransform(Transform* t, const Json& v, const std::string& where) {
    if (!v.is_object()) {
        Error(where, std::string("expected {\"position\", \"rotation\", \"scale\"}, got ") + JsonKindName(v));
        return;
    }
    for (auto& [key, value] : v.items()) {
        const std::string at = where + "." + key;
        if (IsComment(key)) continue;
        if (key == "position") {
            Vector3 p;
            if (reader_.ReadVector3(value, p, at)) t->SetLocalPosition(p);
        } else if (key == "rotation") {
            // Four elements are quaternion components, passed on in file order; other values are
            // read as Euler angles. Normalising turns [0, 0, 0, 2] into [0, 0, 0, 1], so the file
            // need not hold an exact unit length.
            if (value.is_array() && value.size() == 4) {
                float q[4];
                // Reading stops at the first bad element, which leaves the rest of `q` unset, so
                // `q` is used only when `ok` still holds.
                bool ok = true;
                for (size_t i = 0; i < 4; ++i)
                    ok = ok && reader_.ReadFloat(value[i], q[i], at);
                if (ok) t->SetLocalRotation(Quaternion(q[0], q[1], q[2], q[3]).normalized());
            } else {
                Vector3 euler;
                if (reader_.ReadVector3(value, euler, at)) t->SetLocalEulerAngles(euler);
            }
        } else if (key == "scale") {
            // One number scales the axes alike: 2 gives (2, 2, 2).
            if (value.is_number()) {
                float s = 1;
                if (reader_.ReadFloat(value, s, at)) t->SetLocalScale({s, s, s});
            } else {
                Vector3 s;
                if (reader_.ReadVector3(value, s, at)) t->SetLocalScale(s);
            }
        } else {
            Error(at, "unknown key; a transform has position, rotation and scale");
        }
    }
}

// Adds the listed components in order. A faulty entry is reported by its index and skipped, and
// the ones after it are still added.
void Builder::AddComponents(GameObject* go, const Json& node, const std::string& where) {
    if (!node.contains("components")) return;
    const Json& list = node["components"];
    if (!list.is_array()) {
        Error(where + " > components", std::string("expected an array, got ") + JsonKindName(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string slot = where + " > " + Index("components", i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(slot, "expected {\"type\": \"ClassName\", fields...}");
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ClassInfo* type = ClassInfo::Find(typeName);
        if (!type) {
            Error(slot,
                  "unknown component type \"" + typeName + "\" (not registered with ENGINE_REGISTER_CLASS)");
            continue;
        }
        // An object already comes with its Transform, so a listed one would be a second.
        if (type->IsA(Transform::StaticClass())) {
            Error(slot, "the Transform is implicit: set it with \"transform\"");
            continue;
        }
        // Checked before Create, since the cast below is valid for component classes alone.
        if (!type->IsComponent() || !type->CanCreate()) {
            Error(slot, typeName + " is not a component class that can be created");
            continue;
        }
        auto* component = static_cast<Component*>(type->Create());
        // Attached without waking, so the fields are filled in before the component's Awake can
        // run.
        detail::AttachComponentUnwoken(go, component);
        reader_.ReadFields(*component, c, where + " > " + typeName);
    }
}

void Builder::AddChildren(GameObject* go, const Json& node, const std::string& path,
                          const std::string& where) {
    if (!node.contains("children")) return;
    const Json& list = node["children"];
    if (!list.is_array()) {
        Error(where + " > children", std::string("expected an array, got ") + JsonKindName(list));
        return;
    }
    // The result is ignored: a child that fails gives null, and its siblings are still built.
    for (size_t i = 0; i < list.size(); ++i)
        BuildNode(list[i], go->transform(), path, where + " > " + Index("children", i), false, "", {});
}

// Changes objects inside a cloned template. The outer keys are paths below the nested root, the
// inner keys are object keys or component class names: {"Arm/Hand": {"active": false}} switches
// off one object of this copy. A faulty entry is reported and the next one is tried.
void Builder::ApplyOverrides(GameObject* nestedRoot, const Json& overrides, const std::string& path,
                             const std::string& templatePath) {
    const std::string where = Display(path) + " > overrides";
    if (!overrides.is_object()) {
        Error(where, std::string("expected an object keyed by paths below the nested root, got ") +
                         JsonKindName(overrides));
        return;
    }
    for (auto& [below, changes] : overrides.items()) {
        if (IsComment(below)) continue;
        GameObject* target = nestedRoot;
        // The empty path names the nested root itself, so Find is asked for the other paths alone.
        if (!below.empty()) {
            Transform* t = nestedRoot->transform()->Find(below);
            target = t ? t->gameObject() : nullptr;
        }
        if (!target) {
            Error(where, "no object \"" + below + "\" in template \"" + templatePath + "\"");
            continue;
        }
        const std::string at = Display(Join(path, below));
        if (!changes.is_object()) {
            Error(at, std::string("expected an object of components and object keys, got ") +
                          JsonKindName(changes));
            continue;
        }
        for (auto& [key, value] : changes.items()) {
            if (IsComment(key)) continue;
            if (key == "name") {
                std::string name;
                if (reader_.ReadString(value, name, at + " > name")) target->SetName(name);
            } else if (key == "active") {
                bool active = true;
                if (reader_.ReadBool(value, active, at + " > active"))
                    detail::SetActiveSelfUnwoken(target, active);
            } else if (key == "layer") {
                ApplyLayer(target, value, at + " > layer");
            } else if (key == "transform") {
                ApplyTransform(target->transform(), value, at + " > transform");
            } else if (const ClassInfo* type = ClassInfo::Find(key); !type) {
                // `type` stays in scope for the branches that follow. The chain checks in turn
                // that the class exists, that the object has such a component and that the value
                // is an object, before fields are read.
                Error(at, "unknown component type \"" + key + "\"");
            } else if (Component* c = target->GetComponent(*type); !c) {
                Error(at, "no " + key + " to override");
            } else if (!value.is_object()) {
                Error(at + " > " + key,
                      std::string("expected an object of fields, got ") + JsonKindName(value));
            } else {
                reader_.ReadFields(*c, value, at + " > " + key);
            }
        }
    }
}

// Reports keys that the build steps do not read. It runs after those steps and changes nothing in
// the object.
void Builder::CheckKeys(const Json& node, bool nested, const std::string& where) {
    for (auto& [key, value] : node.items()) {
        if (IsComment(key) ||
            IsOneOf(key, {"name", "active", "layer", "transform", "components", "children"}))
            continue;
        if (nested && IsOneOf(key, {"template", "overrides"})) continue;
        // On a plain node "overrides" is a known key in the wrong place, so it gets its own
        // advice.
        if (key == "overrides")
            Error(where + " > overrides", "overrides apply to a nested template: add \"template\"");
        else
            Error(where + " > " + key,
                  "unknown key; a node has name, active, layer, transform, components, children, template, "
                  "overrides");
    }
}

// Writes a handle into the owner's field for each collected reference. It runs after the nodes are
// built because a reference may point at an object further down the file. One without a usable
// target leaves its field as it was.
void Builder::ResolveRefs(const std::function<GameObject*(const std::string&)>& lookup) {
    for (const PendingRef& r : refs_) {
        Object* owner = r.owner.get();
        // The owner has been destroyed since its fields were read, so there is no field left to
        // set.
        if (!owner) continue;
        // Walk from the owner again: lists may have been resized since the reference was read.
        void* slot = static_cast<void*>(owner);
        bool reachable = true;
        // Each step moves `slot` inward: a field step to that field of the current value, a list
        // step to one element. With the steps field, index 2, field, the walk ends in a member of
        // the list's third element.
        for (const FieldStep& s : r.steps) {
            if (s.field) {
                slot = s.field->In(slot);
            } else if (s.index < s.list->listSize(slot)) {
                slot = s.list->listAt(slot, s.index);
            } else {
                // The list is now too short for the index, so the element is gone and there is
                // nothing to write.
                reachable = false;
                break;
            }
        }
        if (!reachable) continue;
        const ClassInfo& wanted = *r.type->refClass();
        Object* target = nullptr;
        if (r.asset) {
            std::string error;
            // This may load and build another file on the spot. That build has its own Builder and
            // reference list, so the loop over `refs_` is not disturbed.
            target = FindResource(r.target, wanted, error);
            if (!target) {
                if (!error.empty()) Error(r.where, error);
                continue;
            }
        } else {
            GameObject* go = lookup(r.target);
            if (!go) {
                Error(r.where, "no object at \"" + r.target + "\"");
                continue;
            }
            // GameObject or one of its bases is satisfied by the object itself; a component type
            // is searched for on that object.
            if (GameObject::StaticClass().IsA(wanted)) {
                target = go;
            } else if (wanted.IsA(Component::StaticClass())) {
                target = go->GetComponent(wanted);
            } else {
                Error(r.where, wanted.name() + " is a resource: use {\"asset\": path}");
                continue;
            }
            if (!target) {
                Error(r.where,
                      (r.target.empty() ? "(root)" : "\"" + r.target + "\"") + " has no " + wanted.name());
                continue;
            }
        }
        // The write below goes through an untyped pointer, so this is the last point where a
        // target of the wrong class can be refused.
        if (!target->GetClass().IsA(wanted)) {
            Error(r.where, "expected a " + wanted.name() + ", got a " + target->GetClass().name());
            continue;
        }
        *static_cast<detail::Handle*>(slot) = target->handle();
    }
    // Emptied so that another call would not resolve the same references again.
    refs_.clear();
}

}  // namespace

// Builds a template's tree in `scene` and returns its root, or null when the top node cannot be
// built. Errors deeper down still give a root, without the faulty parts.
GameObject* BuildTemplate(const Json& doc, const std::string& file, const std::string& stem, Scene& scene,
                          const std::function<void(GameObject*)>& onRoot) {
    if (!doc.is_object()) {
        ReportError(file, "", std::string("expected an object node at the top, got ") + JsonKindName(doc));
        return nullptr;
    }
    // A scene file is refused by its "roots" key before any object is created.
    if (doc.contains("roots")) {
        ReportError(file, "", "this is a scene file (\"roots\"): load it with Resources::LoadScene");
        return nullptr;
    }
    FileDepth fileDepth;
    Builder builder(file, scene);
    GameObject* root = builder.BuildNode(doc, nullptr, "", "(root)", true, stem, onRoot);
    if (!root) return nullptr;
    // The Ref turns null if the root is destroyed while references are resolved, so the lookup and
    // the return value go through it.
    Ref<GameObject> alive(root);
    builder.ResolveRefs([&](const std::string& path) -> GameObject* {
        if (!alive) return nullptr;
        // Paths in a template start below its root: "" is the root itself, and "Arm/Hand" is
        // searched from there.
        if (path.empty()) return alive.get();
        Transform* t = alive->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    });
    if (alive) RefreshActiveFlags(root);
    return alive.get();
}

// Builds the roots of a scene file in list order, without waking them. Roots that fail are left
// out, so the result may be shorter than the list.
std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file, Scene& scene) {
    if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
        ReportError(file, "", "expected {\"roots\": [object nodes]} at the top");
        return {};
    }
    // An unknown key is reported, but the roots are still built.
    for (auto& [key, value] : doc.items())
        if (key != "roots" && !IsComment(key))
            ReportError(file, key, "unknown key; a scene file has \"roots\"");
    FileDepth fileDepth;
    // One Builder serves the whole list, so a reference in the first root can name an object under
    // the last.
    Builder builder(file, scene);
    std::vector<Ref<GameObject>> roots;
    const Json& list = doc["roots"];
    for (size_t i = 0; i < list.size(); ++i)
        if (GameObject* r = builder.BuildNode(list[i], nullptr, "", Index("roots", i), false, "", {}))
            roots.emplace_back(r);
    // In a scene, the first name of a path is a root's name.
    builder.ResolveRefs([&](const std::string& path) -> GameObject* {
        // "Robot/Arm/Hand" splits into the root name "Robot" and the rest "Arm/Hand". Without a
        // slash, substr takes the whole path, and the root itself is the answer.
        size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (auto& r : roots) {
            // The first live root of that name decides: a second root with the same name is not
            // searched, even when the rest of the path is missing under the first.
            if (!r || r->name() != first) continue;
            if (slash == std::string::npos) return r.get();
            Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    });
    std::vector<GameObject*> out;
    for (auto& r : roots)
        if (r) {
            RefreshActiveFlags(r.get());
            out.push_back(r.get());
        }
    return out;
}

// Judges from the top-level keys what a JSON file holds. One structural key makes a template
// whatever else is there; without one, the keys must be name, active, layer or comments. So
// {"name": "A"} is a Template, while {"name": "A", "price": 3} and the empty object are Data.
// LoadAll relies on this to pass over plain data files.
DocumentKind ClassifyDocument(const Json& doc) {
    if (!doc.is_object()) return DocumentKind::Data;
    if (doc.contains("roots")) return DocumentKind::Scene;
    bool structural = false, onlyNodeKeys = !doc.empty();
    for (auto& [key, value] : doc.items()) {
        if (IsOneOf(key, {"components", "children", "template", "transform", "overrides"})) structural = true;
        if (!IsComment(key) && !IsOneOf(key, {"name", "active", "layer"})) onlyNodeKeys = false;
    }
    return structural || onlyNodeKeys ? DocumentKind::Template : DocumentKind::Data;
}

}  // namespace engine::content
