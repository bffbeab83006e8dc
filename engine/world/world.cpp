/*
 * Runs a world from construction to teardown: the constructor makes it current, RunFrame steps
 * clocks, behaviours, routines and frame systems in one fixed order, and the destructor makes the
 * previous world current again. Behaviours enter through RegisterBehaviour and QueueStart; RunTick
 * passes over them until RunStarts has called their Start. Removal is deferred: Destroy checks an
 * object and queues it, and RunDestructions passes what is due to the scene late in the frame. An
 * unregistered behaviour leaves a null hole in the tick lists until CompactTicks closes it. The
 * reset and frame-end hook lists are shared by all worlds.
 */
#include "engine/world/world.h"
#include "engine/world/internal/world_access.h"

#include <algorithm>

#include "engine/base/assert.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/object/behaviour.h"

namespace engine {
namespace {
World* g_current = nullptr;

// A function-local static, because hooks are registered from static initialisers, which may run
// before a namespace-scope vector in this file would be constructed.
std::vector<void (*)()>& ClassStateResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

std::vector<void (*)()>& FrameEndHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

void RunFrameEndHooks() {
    for (auto hook : FrameEndHooks())
        hook();
}

// The scene an object or component belongs to, or null for a free-standing asset.
Scene* ObjectScene(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->scene();
    return nullptr;
}

enum TickList { kFixed = 0, kUpdate = 1, kLate = 2 };
// Indexed by TickList, like ticks_ and Behaviour::tickSlot_, so the three must keep the same
// order.
constexpr unsigned kTickBits[3] = {kTickFixedUpdate, kTickUpdate, kTickLateUpdate};
}  // namespace

void RegisterEngineClasses();  // engine/world/engine_classes.cpp

void ResetClassState() {
    for (auto reset : ClassStateResets())
        reset();
}

bool OnResetClassState(void (*reset)()) {
    ClassStateResets().push_back(reset);
    return true;
}

World* World::Current() {
    return g_current;
}

bool World::AtEndOfEveryFrame(void (*hook)()) {
    FrameEndHooks().push_back(hook);
    return true;
}

Scene* ActiveScene() {
    return g_current ? &g_current->scene() : nullptr;
}

World::World(WorldDef def) : def_(def) {
    // Worlds nest like a stack: the destructor makes previous_ current whatever g_current holds by
    // then, so destroy them in reverse order of creation.
    previous_ = g_current;
    g_current = this;
    RegisterEngineClasses();
    // A world made while another runs (the content check inside a game) must not wipe the running
    // one's registry slots and single instances; it draws its own seeded sequence and gives the
    // running one's back when it ends.
    if (previous_)
        previousRandom_ = Random::SaveState();
    else
        ResetClassState();
    Random::InitState(def.seed);
    time_.fixedDeltaTime = def.fixedDeltaTime;
    assets_ = std::make_unique<Scene>(nullptr, "Assets");
    scene_ = std::make_unique<Scene>(this, "Main");
}

World::~World() {
    Quit();
    // Tear the live scene down with its hooks (OnDisable, OnDestroy), then the systems it used.
    for (int guard = 0; guard < 16 && !scene_->roots().empty(); ++guard) {
        // Copied as Refs because DestroyNow changes the root list and a hook may destroy another
        // root. The outer loop picks up roots that hooks create meanwhile, for at most 16 rounds.
        std::vector<Ref<GameObject>> roots;
        for (Transform* t : scene_->roots())
            roots.emplace_back(t->gameObject());
        for (auto& r : roots)
            if (r) scene_->DestroyNow(r.get());
    }
    for (size_t i = 0; i < systems_.size(); ++i)  // a shutdown may still make a system (a tween)
        systems_[i].system->OnWorldShutdown();
    routines_.Clear();
    invokes_.Clear();
    scene_.reset();
    assets_.reset();
    systems_.clear();
    if (previous_)
        Random::RestoreState(previousRandom_);
    else
        ResetClassState();
    // Last, so hooks and shutdowns that use the static calls during teardown still reach this
    // world.
    g_current = previous_;
}

void World::Quit() {
    if (quitDone_) return;
    // Set before any handler runs, so a nested Quit, or the destructor's own call later, returns
    // at once.
    quitDone_ = true;
    quitting_ = true;
    // Every behaviour hears it, awake or not, so none mistakes the shutdown for gameplay.
    std::vector<Ref<Behaviour>> all;
    for (Transform* r : scene_->roots())
        for (Behaviour* b : r->gameObject()->GetComponentsInChildren<Behaviour>(true))
            all.emplace_back(b);
    for (auto& b : all)
        if (b) b->OnApplicationQuit();
}

// The one place that says what runs before what in a frame.
void World::RunFrame(double realDelta) {
    ENGINE_ASSERT(!inFrame_,
                  "World::RunFrame was called from inside a frame; run frames only from the program's "
                  "loop or a test's, never from a behaviour, a routine or a frame system");
    // Clears the flag on every way out, the paused early return included.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    RunPhase(FramePhase::Input);
    // Read after the input phase, so a pause or resume made there takes effect in this same frame.
    // A paused frame also leaves queued starts and destructions waiting.
    if (paused_) {
        RunPhase(FramePhase::Render);
        RunFrameEndHooks();
        return;
    }
    AdvanceTime(realDelta);
    RunFixedSteps();
    RunStarts();
    RunTick(kUpdate);
    routines_.ResumeFrame();
    invokes_.RunDue(time_.time);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunTick(kLate);
    RunPhase(FramePhase::Render);
    routines_.ResumeEndOfFrame();
    // After the last routines, so objects they destroy go in this frame too. Compaction follows
    // because it moves entries, which no tick pass may be walking at that time.
    RunDestructions();
    CompactTicks();
    RunFrameEndHooks();  // the frame's preference changes, in one transaction
}

void World::NotifyInstantiated(GameObject& root) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnInstantiated(root);
}

void World::RunPhase(FramePhase phase) {
    unsigned bit = PhaseBit(phase);
    // Indexed with the size reread each turn, since a running system may create another through
    // GetSystem and reallocate the vector.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].system->phases() & bit) systems_[i].system->RunPhase(phase);
}

void World::AdvanceTime(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++time_.frameCount;
    time_.unscaledDeltaTime = float(realDelta);
    time_.unscaledTime += realDelta;
    // The cap applies after scaling and to game time alone: with a scale of 2 and a maximum of
    // 0.1, a real 0.2 s gives 0.4, cut to 0.1, while unscaledTime still grows by 0.2.
    double game = std::min(realDelta * double(time_.timeScale), time_.maximumDeltaTime);
    time_.deltaTime = float(game);
    time_.time += game;
}

void World::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    // Steps are counted, not accumulated, so 50 steps take exactly one second of game time.
    while (double(time_.fixedStepCount + 1) * step <= time_.time + 1e-9) {
        ++time_.fixedStepCount;
        time_.fixedTime = double(time_.fixedStepCount) * step;
        time_.inFixedStep = true;
        RunTick(kFixed);
        RunPhase(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Behaviour>> batch;
    // Swapped out first, so a behaviour queued from inside a Start waits for the next frame
    // instead of growing the list being walked.
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
        Behaviour* b = ref.get();
        if (!b) continue;
        // Cleared before the checks, because a behaviour skipped here as inactive can be queued
        // again only when this flag is off.
        b->inPendingStart_ = false;
        if (b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
}

void World::RunTick(int list) {
    auto& v = ticks_[list];
    const size_t n = v.size();  // behaviours registered during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // Read by index, since a callback may register behaviours and reallocate the list. A null
        // is one unregistered earlier, possibly by a callback in this very pass.
        Behaviour* b = v[i];
        if (!b || !b->started_ || !b->enabled_ || b->destroyed_ || !b->gameObject()->activeInHierarchy())
            continue;
        switch (list) {
            case kFixed:
                b->FixedUpdate();
                break;
            case kUpdate:
                b->Update();
                break;
            default:
                b->LateUpdate();
                break;
        }
    }
}

void World::RegisterBehaviour(Behaviour* b) {
    unsigned flags = b->GetClass().tickFlags();
    // A negative slot means not in that list, so registering twice adds nothing.
    for (int l = 0; l < 3; ++l)
        if ((flags & kTickBits[l]) && b->tickSlot_[l] < 0) {
            b->tickSlot_[l] = int(ticks_[l].size());
            ticks_[l].push_back(b);
        }
}

void World::UnregisterBehaviour(Behaviour* b) {
    for (int l = 0; l < 3; ++l) {
        int slot = b->tickSlot_[l];
        ENGINE_ASSERT(slot < 0 || (size_t(slot) < ticks_[l].size() && ticks_[l][size_t(slot)] == b),
                      "a behaviour's tick slot does not point back at it; tick lists change only in "
                      "RegisterBehaviour, UnregisterBehaviour and CompactTicks");
        if (slot >= 0 && size_t(slot) < ticks_[l].size() && ticks_[l][size_t(slot)] == b) {
            // Nulled rather than erased: erasing would shift later entries away from their
            // recorded slots and upset a pass in progress.
            ticks_[l][size_t(slot)] = nullptr;
            ++tickHoles_;
        }
        b->tickSlot_[l] = -1;
    }
}

void World::CompactTicks() {
    if (tickHoles_ < 256) return;
    for (int l = 0; l < 3; ++l) {
        auto& v = ticks_[l];
        size_t w = 0;
        // Slides live entries down in order, so creation order survives: [A, null, C] becomes [A,
        // C] and C's slot goes from 2 to 1.
        for (size_t r = 0; r < v.size(); ++r)
            if (v[r]) {
                v[r]->tickSlot_[l] = int(w);
                v[w++] = v[r];
            }
        v.resize(w);
    }
    tickHoles_ = 0;
}

void World::QueueStart(Behaviour* b) {
    if (b->started_ || b->inPendingStart_) return;
    b->inPendingStart_ = true;
    pendingStart_.emplace_back(b);
}

void World::QueueDestroy(Object* o, double delaySeconds) {
    ENGINE_ASSERT(ObjectScene(o) == scene_.get(),
                  "an object outside this world's live scene was queued for destruction; queue only "
                  "through engine::Destroy, which refuses templates and other worlds' objects");
    // Only immediate requests set the pending flag. After a Destroy with a 5 s delay, a plain
    // Destroy is therefore still queued and wins; the delayed entry later finds a dead Ref and is
    // skipped.
    if (delaySeconds <= 0) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (go->destroyPending_) return;
            go->destroyPending_ = true;
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (c->destroyPending_) return;
            c->destroyPending_ = true;
        }
    }
    pendingDestroy_.push_back({Ref<Object>(o), time_.time + std::max(0.0, delaySeconds)});
}

void World::RunDestructions() {
    // OnDestroy may destroy more: keep going until nothing due is left.
    for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        // Moves due entries to the tail, both groups keeping their queue order: at time 10, due
        // times 10, 12, 9 become 12 | 10, 9. The tail is taken out before any DestroyNow, since
        // OnDestroy may add to pendingDestroy_. Whatever remains after 64 rounds stays queued for
        // the next frame.
        auto split =
            std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                  [&](const PendingDestroy& p) { return p.dueTime > time_.time + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pendingDestroy_.end()));
        pendingDestroy_.erase(split, pendingDestroy_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            Object* o = p.object.get();
            // Dead when something earlier took it along, such as a child whose parent was
            // destroyed first.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                go->scene()->DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                c->gameObject()->scene()->DestroyNow(c);
        }
    }
}

void Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    World* w = World::Current();
    if (!w) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("[ENGINE] Destroy: the Transform of " + t->name() +
                   " cannot be destroyed; destroy its object");
        return;
    }
    Scene* s = ObjectScene(object);
    if (!s || s != &w->scene()) {
        Log::Error("[ENGINE] Destroy: " + object->name() +
                   " is not in the live scene of the current world (templates are not destroyed)");
        return;
    }
    WorldAccess::QueueDestroy(*w, object, delaySeconds);
}

}  // namespace engine
