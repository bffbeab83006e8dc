// World: the running game. It owns the live scene, the asset scene of loaded templates, the clocks,
// the schedulers of routines and named calls, and the frame systems (tweens among them), and runs one
// frame in a fixed order (see RunFrame). One world is current at a time; the engine's static calls (Time,
// Instantiate, Destroy, Physics...) act on it.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <typeindex>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/scene.h"
#include "engine/time/internal/invoke_scheduler.h"
#include "engine/time/internal/routine_scheduler.h"
#include "engine/time/time.h"
#include "engine/world/frame_system.h"
#include "engine/world/instantiate.h"

namespace engine {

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

    // `hook` runs at the end of every frame, paused or not (the preference store commits the frame's
    // writes there). Returns true so it can initialise a static.
    static bool AtEndOfEveryFrame(void (*hook)());

    Scene& scene() { return *scene_; }
    Scene& assets() { return *assets_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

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

private:
    // The scene, behaviours and the instantiation and destruction calls reach these through
    // internal/world_access.h; game code never does.
    friend class Scene;
    friend class Behaviour;
    friend struct WorldAccess;
    void RegisterBehaviour(Behaviour* b);    // after Awake: tick lists
    void UnregisterBehaviour(Behaviour* b);  // before it is freed
    void QueueStart(Behaviour* b);
    void QueueDestroy(Object* o, double delaySeconds = 0);
    void NotifyInstantiated(GameObject& root);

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
    std::vector<SystemEntry> systems_;
    std::vector<Behaviour*> ticks_[3];  // FixedUpdate, Update, LateUpdate lists in creation order
    size_t tickHoles_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    bool paused_ = false;
    bool quitting_ = false;
    bool quitDone_ = false;
    bool inFrame_ = false;  // RunFrame is running
};

}  // namespace engine
