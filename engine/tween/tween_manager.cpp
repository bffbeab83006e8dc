#include "engine/tween/internal/tween_manager.h"

#include <algorithm>

#include "engine/world/world.h"

namespace engine {
namespace {
// Ids are unique in the process, not per manager, so a handle kept from an earlier world never names a
// tween of a later one.
uint64_t g_nextTweenId = 1;

// Float frame deltas summed in double land a hair either side of an exact duration: 120 frames of
// 1/60 s must end a 2 s tween on the 120th frame, never on the 121st.
constexpr double kTimeEpsilon = 1e-6;

bool Reversed(const detail::TweenRecord& r, int loopIndex) {
    return r.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
}
}  // namespace

TweenManager::~TweenManager() {
    Clear();
}

void TweenManager::RunPhase(FramePhase) {
    const TimeState& time = world_.time();
    Update(time.deltaTime, time.unscaledDeltaTime);
}

Tween TweenManager::Add(Object* target, std::unique_ptr<detail::TweenDriver> driver, float durationSeconds) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back(std::make_unique<detail::TweenRecord>());
    }
    detail::TweenRecord& r = *slots_[slot];
    r = detail::TweenRecord{};
    r.id = g_nextTweenId++;
    r.target = target;
    r.hasTarget = target != nullptr;
    r.driver = std::move(driver);
    r.duration = std::max(0.0, double(durationSeconds));
    order_.push_back(slot);
    ++liveCount_;
    return Tween(r.id, slot);
}

bool TweenManager::Alive(const detail::TweenRecord& r) const {
    return r.alive && (!r.hasTarget || r.target.get() != nullptr);
}

detail::TweenRecord* TweenManager::Find(Tween tween) {
    if (tween.id_ == 0 || tween.slot_ >= slots_.size()) return nullptr;
    detail::TweenRecord& r = *slots_[tween.slot_];
    if (r.id != tween.id_ || !r.alive) return nullptr;
    if (!Alive(r)) {
        Drop(r);
        return nullptr;
    }
    return &r;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    ++busy_;
    // Tweens added by callbacks during the pass wait for the next Update.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenRecord& r = *slots_[order_[i]];
        if (!r.alive) continue;
        Object* target = r.target.get();
        if (r.hasTarget && !target) {  // the target died: end quietly
            Drop(r);
            continue;
        }
        Advance(r, target, r.unscaled ? unscaledDeltaTime : deltaTime);
    }
    --busy_;
    if (busy_ == 0) Compact();
}

// `target` is r's live target (null without one); callbacks may end either, so it is checked again
// after each.
void TweenManager::Advance(detail::TweenRecord& r, Object* target, double dt) {
    dt = std::max(0.0, dt);
    if (!r.started) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay - kTimeEpsilon) return;
        dt = std::max(0.0, r.delayElapsed - r.delay);  // what is left of this frame after the delay
        r.started = true;
        if (r.driver) r.driver->Capture(target);
        if (!r.alive) return;  // a getter killed it
    }
    if (r.duration <= 0) {
        // Nothing to interpolate: a finite tween ends now, an endless one completes a loop per frame.
        if (r.loops >= 0) {
            Finish(r, true);
            return;
        }
        if (r.driver) r.driver->Apply(target, Reversed(r, r.completedLoops) ? 0.0f : 1.0f);
        ++r.completedLoops;
        if (r.onStepComplete) r.onStepComplete();
        return;
    }
    r.loopElapsed += dt;
    const int loops = r.loops < 0 ? -1 : std::max(1, r.loops);
    while (r.loopElapsed >= r.duration - kTimeEpsilon) {
        if (loops > 0 && r.completedLoops + 1 >= loops) {
            Finish(r, true);
            return;
        }
        r.loopElapsed = std::max(0.0, r.loopElapsed - r.duration);
        ++r.completedLoops;
        if (r.onStepComplete) {
            r.onStepComplete();
            if (!Alive(r)) return;  // killed itself, or its target, from the callback
            target = r.target.get();
        }
    }
    float t = float(r.loopElapsed / r.duration);
    if (Reversed(r, r.completedLoops)) t = 1 - t;
    if (r.driver) r.driver->Apply(target, EaseValue(r.ease, t));
    if (r.onUpdate) r.onUpdate();
}

void TweenManager::ApplyProgress(detail::TweenRecord& r, float progress) {
    if (!r.driver) return;
    Object* target = r.target.get();
    if (r.hasTarget && !target) return;
    r.driver->Apply(target, progress);
}

void TweenManager::Finish(detail::TweenRecord& r, bool natural) {
    if (!r.started) {
        r.started = true;
        if (r.driver) r.driver->Capture(r.target.get());
    }
    // The last traversal decides where it ends: an even number of yoyo loops ends where it began.
    int last = r.loops < 0 ? r.completedLoops : std::max(1, r.loops) - 1;
    ApplyProgress(r, Reversed(r, last) ? 0.0f : 1.0f);
    r.alive = false;
    --liveCount_;
    ++endedCount_;
    ++busy_;  // the record and its callbacks stay put while they run
    if (natural && r.onStepComplete) r.onStepComplete();
    if (r.onComplete) r.onComplete();
    --busy_;
}

void TweenManager::Drop(detail::TweenRecord& r) {
    if (!r.alive) return;
    r.alive = false;
    --liveCount_;
    ++endedCount_;
}

void TweenManager::Kill(Tween tween, bool complete) {
    detail::TweenRecord* r = Find(tween);
    if (!r) return;
    if (complete) {
        Finish(*r, false);
    } else {
        Drop(*r);
    }
    if (busy_ == 0) Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    ++busy_;
    // Completion callbacks may add tweens; those are not part of this kill.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenRecord& r = *slots_[order_[i]];
        if (!r.alive || !r.hasTarget || r.target.get() != target) continue;
        ++killed;
        if (complete) {
            Finish(r, false);
        } else {
            Drop(r);
        }
    }
    --busy_;
    if (busy_ == 0) Compact();
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t slot : order_) {
        const detail::TweenRecord& r = *slots_[slot];
        if (r.alive && r.hasTarget && r.target.get() == target) return true;
    }
    return false;
}

void TweenManager::Compact() {
    if (endedCount_ == 0) return;
    size_t w = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t slot = order_[i];
        detail::TweenRecord& r = *slots_[slot];
        if (r.alive) {
            order_[w++] = slot;
        } else {
            r.id = 0;
            r.driver.reset();
            r.onComplete = nullptr;
            r.onStepComplete = nullptr;
            r.onUpdate = nullptr;
            freeSlots_.push_back(slot);
        }
    }
    order_.resize(w);
    endedCount_ = 0;
}

void TweenManager::Clear() {
    for (uint32_t slot : order_)
        Drop(*slots_[slot]);
    if (busy_ == 0) {
        order_.clear();
        freeSlots_.clear();
        slots_.clear();
        endedCount_ = 0;
    }
}

}  // namespace engine
