// The object lifetime calls game code uses: Instantiate, Destroy and the reset of class-wide state
// between scenes. They act on the current World (engine/world/world.h), which game code never needs.
#pragma once

#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/object/game_object.h"
#include "engine/object/object.h"
#include "engine/object/transform.h"

namespace engine {

// Clones `original` (a template or a live object) with its whole tree into the live scene.
// Without a position the clone keeps the original's local placement under `parent`.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// The clone's counterpart of `component`.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// A rule every tree must pass to be placed in the live scene: it returns why `original` must not be
// placed, or "" to let it be. A refused Instantiate places nothing, returns null and logs one error line
// per refused template name and world. The game refuses this way a copy of what it holds once (a
// template carrying a second Game would build maps without end). Returns true, to initialise a static.
bool AddPlacementRule(std::string (*whyNot)(const GameObject& original));

// Destroys an object (with its children) or a component at the end of the frame, or after a delay in
// game time. Idempotent; a null or dead handle is ignored. Destroying a Transform is refused.
void Destroy(Object* object, float delaySeconds = 0);
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
    Destroy(static_cast<Object*>(ref.get()), delaySeconds);
}

// Clears every class-wide slot registered with OnResetClassState (registry slots, single instances,
// class-wide events): called when an outermost world is created and destroyed, so test scenes start
// clean.
void ResetClassState();
// `reset` runs at every ResetClassState; returns true so it can initialise a static.
bool OnResetClassState(void (*reset)());

// ---- template definitions -------------------------------------------------------------------------
namespace detail {
GameObject* InstantiateTree(const GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, const Object* find, Object** found);
// Copies `original`'s tree into `scene` under `parent` (a root when null) with its fields, remapping
// references inside the tree, and runs no hook: template building uses it for nested templates.
GameObject* CloneTreeUnwoken(Scene& scene, const GameObject* original, Transform* parent);
}  // namespace detail

template <class T>
T* Instantiate(const T* component, Transform* parent) {
    if (!component) return nullptr;
    Object* found = nullptr;
    detail::InstantiateTree(component->gameObject(), parent, nullptr, nullptr, component, &found);
    return static_cast<T*>(found);
}

template <class T>
T* Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!component) return nullptr;
    Object* found = nullptr;
    detail::InstantiateTree(component->gameObject(), parent, &position, &rotation, component, &found);
    return static_cast<T*>(found);
}

}  // namespace engine
