/*
 * Builds scene objects, attaches components and searches the tree for them. AddComponent wakes the
 * new component when the scene is live, while the two detail helpers only write fields, so a tree
 * can be assembled silently. Searches follow Transform links, and the downward ones also rely on
 * the cached activeInHierarchy_ flag.
 */
#include "engine/object/game_object.h"

#include "engine/base/log.h"
#include "engine/object/behaviour.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine {

namespace detail {
// Takes ownership of c, which must be heap-allocated and owned by nobody else.
void AttachComponentUnwoken(GameObject* go, Component* c) {
    c->gameObject_ = go;
    go->components_.emplace_back(c);
}
// Recomputes this object's cached flag only, so parents must be set before children. With active
// true under a parent that is inactive in the hierarchy, activeInHierarchy_ is still false.
void SetActiveSelfUnwoken(GameObject* go, bool active) {
    go->activeSelf_ = active;
    Transform* p = go->transform_->parent();
    go->activeInHierarchy_ = active && (!p || p->gameObject()->activeInHierarchy());
}
}  // namespace detail

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    if (!w) {
        Log::Error("[ENGINE] GameObject::Create(" + name + ") with no world");
        std::abort();
    }
    // A parent decides the scene; the current world's scene serves roots only.
    Scene& scene = parent ? *parent->gameObject()->scene() : w->scene();
    return scene.CreateObject(std::move(name), parent);
}

GameObject::~GameObject() {
    // Components go first, the transform last, so every component still sees its object.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Without a scene only activeSelf_ changes, and activeInHierarchy_ keeps its old value.
    if (scene_) scene_->RefreshActivation(this);
}

Component* GameObject::AddComponent(const ClassInfo& type) {
    if (!type.IsComponent() || !type.CanCreate()) {
        Log::Error("[ENGINE] AddComponent: " + type.name() + " is not a component class that can be created");
        return nullptr;
    }
    if (type.IsA(Transform::StaticClass())) {
        Log::Error("[ENGINE] AddComponent: " + name() + " already has its Transform");
        return nullptr;
    }
    auto* c = static_cast<Component*>(type.Create());
    // The owner and the list entry are set before waking, so hooks can already reach the object
    // and find this component on it.
    c->gameObject_ = this;
    components_.emplace_back(c);
    if (scene_ && scene_->isLive()) scene_->WakeComponent(c);
    return c;
}

Component* GameObject::GetComponent(const ClassInfo& type) const {
    for (auto& c : components_)
        if (c->GetClass().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const ClassInfo& type, bool includeInactive) const {
    // An inactive object cuts off its whole subtree, since no descendant can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// Appends to out without clearing it, so the recursive calls share one list.
void GameObject::GetComponentsInChildren(const ClassInfo& type, bool includeInactive,
                                         std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (c->GetClass().IsA(type)) out.push_back(c.get());
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren(type, includeInactive, out);
}

Component* GameObject::GetComponentInParent(const ClassInfo& type) const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (Component* c = t->gameObject()->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace engine
