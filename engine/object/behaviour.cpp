/*
 * Connects a behaviour to the current world: switching it on or off runs its hooks, and its
 * routines and delayed calls are handed to the world's schedulers. Operation names are resolved
 * when the call is requested, so an unknown one is logged at once and not when it would fall due.
 * Without a current world nothing is scheduled or cancelled.
 */
#include "engine/object/behaviour.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/world/world.h"

namespace engine {

Behaviour::~Behaviour() {
    if (World* w = World::Current()) {
        // StopAll takes the behaviour by reference, so it has to run while the object still
        // exists.
        if (routineCount_ > 0) w->routines().StopAll(*this);
        w->UnregisterBehaviour(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks below, so a change made in a template or on an inactive object is
    // kept even though no hook runs.
    enabled_ = enabled;
    World* w = World::Current();
    if (!w || !gameObject() || !gameObject()->scene() || !gameObject()->scene()->isLive()) return;
    // OnEnable must not come before Awake, and neither hook may run after OnDestroy or on an
    // inactive object.
    if (!awoken_ || destroyed_ || !gameObject()->activeInHierarchy()) return;
    if (enabled) {
        // OnEnable is script code and may destroy this behaviour. The Ref shows afterwards whether
        // it still exists, and only then is it queued for Start.
        Ref<Behaviour> alive(this);
        OnEnable();
        if (alive) w->QueueStart(this);
    } else {
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    World* w = World::Current();
    // An invalid routine is refused silently, before the check that logs an error.
    if (!routine.valid()) return {};
    if (!w || !gameObject() || !gameObject()->activeInHierarchy() || !gameObject()->scene()->isLive()) {
        Log::Error("[ENGINE] StartCoroutine on " + name() +
                   ": the object is not active, the routine does not run");
        return {};
    }
    return w->routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (World* w = World::Current()) w->routines().Stop(*this, handle);
}

void Behaviour::StopAllCoroutines() {
    if (routineCount_ == 0) return;
    if (World* w = World::Current()) w->routines().StopAll(*this);
}

namespace {
const OperationInfo* FindOp(const Behaviour& b, std::string_view name, const char* what) {
    // The search includes base classes. `what` is the name of the calling method and serves only
    // the message.
    const OperationInfo* op = b.GetClass().FindOperation(name);
    if (!op)
        Log::Error(std::string("[ENGINE] ") + what + ": " + b.GetClass().name() +
                   " has no named operation '" + std::string(name) + "' (declare it in its Describe)");
    return op;
}
}  // namespace

void Behaviour::Invoke(std::string_view name, float delaySeconds) {
    World* w = World::Current();
    const OperationInfo* op = FindOp(*this, name, "Invoke");
    if (!w || !op) return;
    // Add takes an absolute due time, and an interval of 0 means a single run. At game time 10 a
    // delay of 2.5 is due at 12.5; a negative delay counts as 0.
    w->invokes().Add(*this, *op, w->time().time + std::max(0.0f, delaySeconds), 0);
}

void Behaviour::InvokeRepeating(std::string_view name, float firstSeconds, float everySeconds) {
    World* w = World::Current();
    const OperationInfo* op = FindOp(*this, name, "InvokeRepeating");
    if (!w || !op) return;
    // There is no return here: the interval is clamped to 0 below, the same value Invoke passes
    // for a single run.
    if (everySeconds <= 0) {
        Log::Error("[ENGINE] InvokeRepeating '" + std::string(name) + "' on " + this->name() +
                   ": the interval must be above 0; it runs once");
    }
    w->invokes().Add(*this, *op, w->time().time + std::max(0.0f, firstSeconds), std::max(0.0f, everySeconds));
}

void Behaviour::CancelInvoke() {
    if (World* w = World::Current()) w->invokes().Cancel(*this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (World* w = World::Current()) w->invokes().Cancel(*this, name);
}

bool Behaviour::IsInvoking() const {
    World* w = World::Current();
    return w && w->invokes().IsInvoking(*this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    World* w = World::Current();
    return w && w->invokes().IsInvoking(*this, name);
}

bool Behaviour::CallOperation(std::string_view name) {
    const OperationInfo* op = FindOp(*this, name, "CallOperation");
    if (!op) return false;
    // Runs immediately on the caller's stack and, unlike Invoke, needs no world. Whether the
    // behaviour is enabled is not checked.
    op->call(*this, op->member.get());
    return true;
}

}  // namespace engine
