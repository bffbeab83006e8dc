// World: the running game. It owns the live scene, the asset scene of loaded templates, the clocks,
// the schedulers of routines, named calls and tweens, and the frame systems, and runs one frame in a
// fixed order (see RunFrame). One world is current at a time; the engine's static calls (Time,
// Instantiate, Destroy, Physics...) act on it.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <typeindex>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/scene.h"
#include "engine/time/invoke_scheduler.h"
#include "engine/time/routine_scheduler.h"
#include "engine/time/time.h"
#include "engine/world/frame_system.h"

namespace engine {

class TweenManager;
class Behaviour;

struct WorldDef {
    uint32_t seed = 1;             // the random generator's seed
    double fixedDeltaTime = 0.02;  // seconds of game time per physics step
};

class World {
public:
    explicit World(WorldDef def = {});
    ~World();  // quits (if not done) and tears everything down
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world, or null. The newest world is current until it is destroyed. Only the
    // outermost world resets class-wide state: a world made inside another (a content check in a
    // running game) leaves it to the running one, and hands back the random sequence it reseeded.
    static World* Current();

    Scene& scene() { return *scene_; }
    Scene& assets() { return *assets_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    TweenManager& tweens() { return *tweens_; }

    // Runs one frame of `realDeltaSeconds`:
    //   input and UI events -> time advance (game delta = real delta x time scale, clamped)
    //   -> fixed steps (FixedUpdate, then the physics step and its trigger events, 0.02 s each)
    //   -> Start for newcomers -> Update -> routines waiting a frame or seconds -> due named calls
    //   -> navigation agents -> tweens -> animators and their events -> LateUpdate -> render
    //   -> routines waiting for the end of the frame -> pending destructions (OnDestroy)
    // While paused only input and rendering run and no time passes, real time included.
    void RunFrame(double realDeltaSeconds);
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // OnApplicationQuit to every behaviour, once. Shutdown (the destructor) calls it when not done.
    void Quit();
    bool quitting() const { return quitting_; }

    // Frame systems, created on first request.
    template <class S>
    S& GetSystem() {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(S))) return static_cast<S&>(*s.system);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        systems_.push_back({std::type_index(typeid(S)), std::move(owned)});
        return ref;
    }
    template <class S>
    S* FindSystem() {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
        return nullptr;
    }

    // ---- engine internals ----
    void RegisterBehaviour(Behaviour* b);    // after Awake: tick lists
    void UnregisterBehaviour(Behaviour* b);  // before it is freed
    void QueueStart(Behaviour* b);
    void QueueDestroy(Object* o, double delaySeconds = 0);
    void ReportUpdateTiming(bool on) { reportTiming_ = on; }
    void NotifyInstantiated(GameObject& root);

private:
    void RunPhase(FramePhase phase);
    void AdvanceTime(double realDelta);
    void RunFixedSteps();
    void RunStarts();
    void RunTick(int list);
    void RunDestructions();
    void CompactTicks();

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<FrameSystem> system;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double dueTime;
    };

    WorldDef def_;
    World* previous_ = nullptr;
    std::mt19937 previousRandom_;  // the enclosing world's random state, while this one runs
    TimeState time_;
    std::unique_ptr<Scene> assets_;
    std::unique_ptr<Scene> scene_;
    RoutineScheduler routines_{time_};
    InvokeScheduler invokes_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<SystemEntry> systems_;
    std::vector<Behaviour*> ticks_[3];  // FixedUpdate, Update, LateUpdate lists in creation order
    size_t tickHoles_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    bool paused_ = false;
    bool quitting_ = false;
    bool quitDone_ = false;
    bool reportTiming_ = false;
};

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
