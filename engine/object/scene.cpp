/*
 * Builds, wakes, switches and frees the object trees of a scene. objects_ owns the objects in no
 * fixed order, while roots_ and the child lists of the transforms hold the tree order that
 * searches and hooks follow. CreateObject only links an object in; WakeTree and WakeComponent
 * register behaviours with the world and run Awake and OnEnable. Hooks can destroy or switch other
 * objects, so these passes hold Ref handles and test them again after calls. A scene without a
 * world runs no hooks.
 */
#include "engine/object/scene.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/object/behaviour.h"
#include "engine/world/world.h"

namespace engine {

Scene::Scene(World* world, std::string name) : world_(world), name_(std::move(name)) {}

Scene::~Scene() {
    // Tear down without hooks: the world has already run them if this is the live scene.
    roots_.clear();
    for (auto& o : objects_) {
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && world_) {
                world_->routines().StopAll(*b);
                world_->UnregisterBehaviour(b);
            }
        // objects_ is freed in list order, not tree order, so the links are cut first and no
        // transform is left pointing at one already freed.
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_)
        out.push_back(t->gameObject());
    return out;
}

// Runs no hooks, so a new object stays asleep until a later wake or activation call. A parent from
// another scene is logged and the object becomes a root.
GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto* go = new GameObject();
    go->name_ = std::move(name);
    go->scene_ = this;
    auto* t = new Transform();
    t->gameObject_ = go;
    go->transform_ = t;
    go->components_.emplace_back(t);
    go->sceneIndex_ = objects_.size();
    objects_.emplace_back(go);
    if (parent && parent->gameObject()->scene() == this) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        // A new object under an inactive parent starts inactive, so a later WakeTree passes over
        // its hooks.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        if (parent) Log::Error("[ENGINE] CreateObject: parent " + parent->name() + " is in another scene");
        roots_.push_back(t);
        go->activeInHierarchy_ = true;
    }
    return go;
}

GameObject* Scene::FindObject(std::string_view name) const {
    std::vector<GameObject*> tree;
    for (Transform* r : roots_) {
        tree.clear();
        CollectTree(r->gameObject(), tree);
        for (GameObject* g : tree)
            if (g->name() == name) return g;
    }
    return nullptr;
}

// An index outside the list, such as the default -1, or 3 with three roots, appends.
void Scene::AddRoot(Transform* t, int index) {
    if (index < 0 || index >= int(roots_.size()))
        roots_.push_back(t);
    else
        roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::CollectTree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* c : go->transform_->children_)
        CollectTree(c->gameObject(), out);
}

// ---- lifecycle --------------------------------------------------------------------------------

namespace {
// Hooks may add or remove components: walk handles taken before the first call.
void SnapshotComponents(const GameObject* g, std::vector<Ref<Component>>& out) {
    out.clear();
    for (auto& c : g->components())
        out.emplace_back(c.get());
}
}  // namespace

void Scene::WakeComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !world_) return;
    world_->RegisterBehaviour(b);
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy_ || b->awoken_) return;
    Ref<Behaviour> alive(b);
    // Set before the call so that a hook which leads back here cannot run Awake twice.
    b->awoken_ = true;
    b->Awake();
    // Awake may have destroyed, disabled or deactivated the behaviour; alive is tested first
    // because the other reads need a live object.
    if (alive && b->enabled_ && go->activeInHierarchy_ && !b->destroyed_) {
        b->OnEnable();
        if (alive) world_->QueueStart(b);
    }
}

void Scene::WakeTree(GameObject* root) {
    if (!world_) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Ref<Component>> comps;
    // Register every behaviour first, in tree order: that is their creation order for the tick lists.
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) world_->RegisterBehaviour(b);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (auto& g : refs) {
        if (!g || !g->activeInHierarchy_) continue;
        SnapshotComponents(g.get(), comps);
        for (auto& c : comps)
            if (c && g && g->activeInHierarchy_) WakeComponent(c.get());
    }
}

// A behaviour that never woke or is disabled has no OnEnable to undo, so it gets no OnDisable.
void Scene::RunDisable(Behaviour* b) {
    if (b->awoken_ && b->enabled_ && !b->destroyed_) b->OnDisable();
}

void Scene::RefreshActivation(GameObject* go) {
    // Recompute the cached flags first, then run the hooks on what changed, parents first.
    std::vector<GameObject*> changed;
    auto update = [&](auto& self, GameObject* g) -> void {
        Transform* p = g->transform_->parent_;
        bool now = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        // A child depends on its parent only through this flag, so an unchanged flag ends the
        // walk. Switching off a parent, for example, stops at a child whose own activeSelf_ was
        // already false.
        if (now == g->activeInHierarchy_) return;
        g->activeInHierarchy_ = now;
        changed.push_back(g);
        for (Transform* c : g->transform_->children_)
            self(self, c->gameObject());
    };
    update(update, go);
    if (changed.empty() || !world_) return;

    bool activated = changed.front()->activeInHierarchy_;
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    std::vector<Ref<Component>> comps;
    for (auto& g : refs) {
        if (!g || g->activeInHierarchy_ != activated) continue;  // a hook changed it again meanwhile
        SnapshotComponents(g.get(), comps);
        for (auto& c : comps) {
            // A component destroyed by an earlier hook gives a null handle here, and the cast of
            // null is null, so it is skipped.
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !g || g->activeInHierarchy_ != activated) continue;
            if (activated) {
                if (!b->awoken_) {
                    WakeComponent(b);
                } else if (b->enabled_ && !b->destroyed_) {
                    b->OnEnable();
                    if (c) world_->QueueStart(b);
                }
            } else {
                RunDisable(b);
                if (c) world_->routines().StopAll(*b);
            }
        }
    }
}

// Marks the tree, calls OnDisable on its active part, then OnDestroy on what had woken. Each pass
// covers the whole tree, so the OnDisable calls made here come before the first OnDestroy.
void Scene::DestroyNow(GameObject* go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree)
        g->destroyPending_ = true;
    if (world_) {
        std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
        std::vector<Ref<Component>> comps;
        for (auto& g : refs) {
            if (!g || !g->activeInHierarchy_) continue;
            SnapshotComponents(g.get(), comps);
            for (auto& c : comps)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) RunDisable(b);
        }
        for (auto& g : refs) {
            if (!g) continue;
            SnapshotComponents(g.get(), comps);
            for (auto& c : comps) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (b && b->awoken_ && !b->destroyed_) {
                    // Set first so that a nested destroy from OnDestroy cannot call the hook
                    // again.
                    b->destroyed_ = true;
                    b->OnDestroy();
                }
            }
        }
    }
    if (!Ref<GameObject>(go)) return;
    // Free does not touch the parent's child list or roots_, so the top of the tree is unlinked
    // here.
    go->transform_->DetachFromParent();
    Free(go);
}

void Scene::DestroyNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c == go->transform_) {
        Log::Error("[ENGINE] Destroy: the Transform of " + go->name() +
                   " cannot be destroyed; destroy the object");
        return;
    }
    // Either hook may free c, and the steps after them need it, so this handle decides whether to
    // go on.
    Ref<Component> alive(c);
    if (auto* b = dynamic_cast<Behaviour*>(c); b && world_) {
        if (go->activeInHierarchy_) RunDisable(b);
        if (alive && b->awoken_ && !b->destroyed_) {
            b->destroyed_ = true;
            b->OnDestroy();
        }
        if (!alive) return;
        // Done after OnDestroy, so routines or invokes started in that hook are dropped too before
        // the component leaves the list.
        world_->routines().StopAll(*b);
        world_->invokes().Cancel(*b);
        world_->UnregisterBehaviour(b);
    }
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::Free(GameObject* go) {
    std::vector<Transform*> children = go->transform_->children_;
    for (Transform* c : children)
        Free(c->gameObject());
    go->transform_->children_.clear();
    if (world_) {
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                world_->routines().StopAll(*b);
                world_->invokes().Cancel(*b);
                world_->UnregisterBehaviour(b);
            }
    }
    // Read after the children are freed, because their removal can move this object to another
    // slot. The last object fills the gap: with five objects and i = 1, slot 4 moves to 1 and its
    // sceneIndex_ becomes 1.
    size_t i = go->sceneIndex_;
    if (i != objects_.size() - 1) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();  // deletes the object and its components
}

}  // namespace engine
