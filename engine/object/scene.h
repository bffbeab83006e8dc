// Scene: owns a set of scene objects and the ordered list of its roots. The live scene belongs to the
// World and runs the lifecycle; asset scenes hold loaded templates, which never wake or tick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {

class World;
class Behaviour;

// The live scene of the current world, or null when no world runs.
Scene* ActiveScene();

class Scene {
public:
    Scene(World* world, std::string name);  // world null: an asset scene
    ~Scene();                               // frees every object at once, without hooks
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLive() const { return world_ != nullptr; }
    World* world() const { return world_; }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Every component of type T under the roots in order, depth-first (inactive objects included).
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Transform* r : roots_) {
            auto found = r->gameObject()->GetComponentsInChildren<T>(true);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    // The first object named `name` under the roots, depth-first (inactive included), or null.
    GameObject* FindObject(std::string_view name) const;

    // ---- engine internals ----
    // Recomputes activeInHierarchy below `go` and runs Awake/OnEnable/OnDisable for what changed.
    void RefreshActivation(GameObject* go);
    // Wakes a freshly built tree (Awake and OnEnable where active), parents before children.
    void WakeTree(GameObject* root);
    void WakeComponent(Component* c);
    // Runs OnDisable/OnDestroy below `go` and frees it (the end-of-frame pass calls this).
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);

private:
    friend class GameObject;
    void Free(GameObject* go);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out) const;
    void RunDisable(Behaviour* b);

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace engine
