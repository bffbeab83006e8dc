// GameObject: a named scene object with an active flag, a layer, one Transform and an ordered list of
// components. Scenes own their objects: create them with GameObject::Create or Instantiate, remove them
// with Destroy (end of the frame), and keep Ref<GameObject> across frames, never pointers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace engine {

class Scene;
class GameObject;

namespace detail {
// For Instantiate and template loading: build a tree without running hooks.
void AttachComponentUnwoken(GameObject* go, Component* c);
void SetActiveSelfUnwoken(GameObject* go, bool active);
}  // namespace detail

class GameObject final : public Object {
    ENGINE_CLASS(GameObject, Object)

    // A new active object in the live scene, under `parent` (a root when null).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Activation. activeSelf is this object's own flag; activeInHierarchy also needs every ancestor.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Components. AddComponent on a live active object runs its Awake and OnEnable at once.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticClass()));
    }
    Component* AddComponent(const ClassInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each ancestor.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* GetComponent(const ClassInfo& type) const;
    Component* GetComponentInChildren(const ClassInfo& type, bool includeInactive) const;
    void GetComponentsInChildren(const ClassInfo& type, bool includeInactive,
                                 std::vector<Component*>& out) const;
    Component* GetComponentInParent(const ClassInfo& type) const;

    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class World;
    friend void detail::AttachComponentUnwoken(GameObject*, Component*);
    friend void detail::SetActiveSelfUnwoken(GameObject*, bool);
    GameObject() = default;

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;  // also components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    size_t sceneIndex_ = 0;  // position in the scene's object list
};

// ---- template definitions -------------------------------------------------------------------------

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const GameObject* go) -> void {
        if (!includeInactive && !go->activeInHierarchy_) return;
        for (auto& c : go->components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : go->transform_->children())
            self(self, child->gameObject());
    };
    visit(visit, this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
