/*
 * Copies object trees and decides when the copies wake. A clone is made in two passes: the first
 * builds the nodes and components and notes each original's counterpart in a remap table, the
 * second copies component fields through that table so references inside the tree point into the
 * clone. Copies into the live scene must first pass the placement rules, and are announced to the
 * frame systems before they are woken.
 */
#include "engine/world/instantiate.h"

#include <set>

#include "engine/base/log.h"
#include "engine/object/behaviour.h"
#include "engine/object/field_copy.h"
#include "engine/world/internal/world_access.h"

namespace engine {
namespace {

struct CloneJob {
    const Component* from;
    Component* to;
};

GameObject* CloneNode(Scene& scene, const GameObject* src, Transform* parent, ObjectRemap& remap,
                      std::vector<CloneJob>& jobs) {
    // The active flag is set before the node joins its parent so the cached hierarchy flag is right;
    // no hook runs until the whole tree is built and its fields copied.
    GameObject* dst = scene.CreateObject(src->name(), parent);
    dst->SetLayer(src->layer());
    remap[src] = dst;
    remap[src->transform()] = dst->transform();
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    Vector3 euler = st->localEulerAngles();
    dt->SetLocalPosition(st->localPosition());
    // The Euler angles are carried over only when they rebuild an equal rotation; otherwise the
    // quaternion itself is copied, so that conversion does not turn the clone.
    if (Quaternion::Euler(euler) == st->localRotation())
        dt->SetLocalEulerAngles(euler);
    else
        dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    for (auto& c : src->components()) {
        if (c.get() == st) continue;
        const ClassInfo& type = c->GetClass();
        if (!type.CanCreate()) {
            // The clone goes on without this component, which then has no remap entry.
            Log::Error("[ENGINE] Instantiate: " + type.name() + " on " + src->name() + " cannot be cloned");
            continue;
        }
        auto* copy = static_cast<Component*>(type.Create());
        detail::AttachComponentUnwoken(dst, copy);
        remap[c.get()] = copy;
        jobs.push_back({c.get(), copy});
    }
    if (!src->activeSelf()) detail::SetActiveSelfUnwoken(dst, false);
    for (Transform* child : st->children())
        CloneNode(scene, child->gameObject(), dt, remap, jobs);
    return dst;
}

GameObject* CloneTree(Scene& scene, const GameObject* original, Transform* parent, ObjectRemap& remap) {
    std::vector<CloneJob> jobs;
    GameObject* root = CloneNode(scene, original, parent, remap, jobs);
    // Runs once the whole tree exists: a root component's field may refer to a child's component,
    // which has no remap entry until that child is cloned.
    for (const CloneJob& j : jobs)
        CopyFields(j.from->GetClass(), *j.to, *j.from, remap);
    return root;
}

// Function-local so that AddPlacementRule works from another file's static initialiser, whatever
// order those run in.
std::vector<std::string (*)(const GameObject&)>& PlacementRules() {
    static std::vector<std::string (*)(const GameObject&)> rules;
    return rules;
}

// Names of the templates already refused: a spawner asking again every few seconds adds no line.
std::set<std::string>& RefusedNames() {
    static std::set<std::string> names;
    return names;
}
[[maybe_unused]] const bool resetRefused = OnResetClassState(+[] { RefusedNames().clear(); });

bool Refused(const GameObject& original) {
    for (auto* whyNot : PlacementRules()) {
        const std::string why = whyNot(original);
        if (why.empty()) continue;
        // Only the log line is limited to one per name; the refusal itself is repeated on each
        // call.
        if (RefusedNames().insert(original.name()).second)
            Log::Error("[ENGINE] Instantiate: " + original.name() + " is not placed: " + why);
        return true;
    }
    return false;
}

}  // namespace

bool AddPlacementRule(std::string (*whyNot)(const GameObject& original)) {
    PlacementRules().push_back(whyNot);
    return true;
}

namespace detail {

GameObject* CloneTreeUnwoken(Scene& scene, const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    ObjectRemap remap;
    return CloneTree(scene, original, parent, remap);
}

GameObject* InstantiateTree(const GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, const Object* find, Object** found) {
    if (!original) {
        Log::Error("[ENGINE] Instantiate of a missing object");
        return nullptr;
    }
    World* w = World::Current();
    if (!w) return nullptr;
    // The parent's scene wins over the world's: a clone under a parent whose scene is not live
    // skips the rules, the notice and the waking.
    Scene& scene = parent ? *parent->gameObject()->scene() : w->scene();
    if (scene.isLive() && Refused(*original)) return nullptr;
    ObjectRemap remap;
    GameObject* root = CloneTree(scene, original, parent, remap);
    // Placed before waking, so Awake sees the final world position and rotation.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    if (found) {
        // A component that could not be cloned has no entry and yields null. The early returns
        // leave *found unwritten, so callers must set it to null first.
        auto it = remap.find(find);
        *found = it == remap.end() ? nullptr : it->second;
    }
    if (scene.isLive()) {
        WorldAccess::NotifyInstantiated(*w, *root);
        scene.WakeTree(root);
    }
    return root;
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return detail::InstantiateTree(original, parent, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return detail::InstantiateTree(original, parent, &position, &rotation, nullptr, nullptr);
}

}  // namespace engine
