// Component: a part attached to one scene object (a transform, a behaviour, a collider...). The scene
// object owns it; game code reaches it through Ref<T> or a look-up and never deletes it.
#pragma once

#include <vector>

#include "engine/object/class_info.h"
#include "engine/object/object.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
void AttachComponentUnwoken(GameObject* go, Component* c);
}

class Component : public Object {
    ENGINE_CLASS(Component, Object)

    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    // Look-ups on this component's object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True once Destroy has been asked for this component or its object (it is still live this frame).
    bool IsDestroyPending() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend void detail::AttachComponentUnwoken(GameObject*, Component*);
    GameObject* gameObject_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace engine
