/*
 * Forwards calls on tween handles to the current world's TweenManager. A handle holds no pointer:
 * a setter looks its record up again through Record, changes it if found and returns the handle
 * for chaining. With no world, no manager or an ended tween the lookup gives null and the setter
 * does nothing. Kill and the queries by target go to the manager directly.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/internal/tween_manager.h"
#include "engine/world/world.h"

namespace engine {
namespace {
// Use the result within the current call and do not keep it: the record belongs to the manager and
// goes once its tween has ended.
detail::TweenRecord* Record(Tween t) {
    World* w = World::Current();
    TweenManager* tweens = w ? w->FindSystem<TweenManager>() : nullptr;
    return tweens ? tweens->Find(t) : nullptr;
}
}  // namespace

bool Tween::IsActive() const {
    return Record(*this) != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Record(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = Record(*this)) {
        // Any negative count becomes -1, endless; 0 is stored as it stands.
        r->loops = loops < 0 ? -1 : loops;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A negative delay, or NaN, becomes 0.
    if (auto* r = Record(*this)) r->delay = std::max(0.0, double(seconds));
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* r = Record(*this)) r->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback; a record holds one of each kind.
    if (auto* r = Record(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto* r = Record(*this)) r->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = Record(*this)) r->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (World* w = World::Current())
        if (TweenManager* tweens = w->FindSystem<TweenManager>()) tweens->Kill(*this, complete);
}

namespace Tweens {

void Kill(Tween tween, bool complete) {
    tween.Kill(complete);
}

int Kill(const Object* target, bool complete) {
    World* w = World::Current();
    TweenManager* tweens = w ? w->FindSystem<TweenManager>() : nullptr;
    return tweens ? tweens->Kill(target, complete) : 0;
}

bool IsActive(Tween tween) {
    return tween.IsActive();
}

bool IsTweening(const Object* target) {
    World* w = World::Current();
    TweenManager* tweens = w ? w->FindSystem<TweenManager>() : nullptr;
    return tweens && tweens->IsTweening(target);
}

}  // namespace Tweens
}  // namespace engine
