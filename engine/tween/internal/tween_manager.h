// TweenManager: the world's live tweens, a frame system with its own phase (after navigation agents,
// before animators), made with the first tween. Internal to the engine: game code builds and controls
// tweens through engine/tween/tween.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/object.h"
#include "engine/tween/tween.h"
#include "engine/world/frame_system.h"

namespace engine {

namespace detail {

// What a tween drives. Capture reads the start values when the tween starts; Apply writes the value
// at eased progress `progress` (0 start, 1 end, beyond for overshooting eases). `target` is the
// tween's live target (null for a tween without one).
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Capture(Object* target) = 0;
    virtual void Apply(Object* target, float progress) = 0;
};

struct TweenRecord {
    uint64_t id = 0;  // 0: a free slot
    Ref<Object> target;
    bool hasTarget = false;
    std::unique_ptr<TweenDriver> driver;  // null for a delayed call
    double duration = 0;
    double delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete, onStepComplete, onUpdate;

    bool alive = true;
    bool started = false;  // start values captured
    double delayElapsed = 0;
    double loopElapsed = 0;  // time into the current loop
    int completedLoops = 0;
};

}  // namespace detail

class World;

class TweenManager : public FrameSystem {
public:
    explicit TweenManager(World& world) : world_(world) {}
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The Tweens phase: Update by the world's game and real deltas of this frame.
    void RunPhase(FramePhase phase) override;
    unsigned phases() const override { return PhaseBit(FramePhase::Tweens); }
    void OnWorldShutdown() override { Clear(); }

    // Advances every tween that was live when the call began by its clock's delta (seconds).
    void Update(float deltaTime, float unscaledDeltaTime);
    // Drops every tween without callbacks (world shutdown).
    void Clear();
    // Tweens not yet ended; one whose target died is counted until the next Update notices.
    size_t activeCount() const { return liveCount_; }

    // A new tween, taking its first step at the next Update. `target` may be null (no target).
    Tween Add(Object* target, std::unique_ptr<detail::TweenDriver> driver, float durationSeconds);
    // The live record a handle names, or null.
    detail::TweenRecord* Find(Tween tween);
    void Kill(Tween tween, bool complete);
    int Kill(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;

private:
    bool Alive(const detail::TweenRecord& r) const;
    void Advance(detail::TweenRecord& r, Object* target, double dt);
    void ApplyProgress(detail::TweenRecord& r, float progress);
    // Ends a tween at its end value; `natural` also runs OnStepComplete before OnComplete.
    void Finish(detail::TweenRecord& r, bool natural);
    void Drop(detail::TweenRecord& r);  // ends without touching the value or calling back
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<detail::TweenRecord>> slots_;  // stable records: callbacks may add
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;  // slots of live (or just ended) tweens in creation order
    size_t liveCount_ = 0;
    size_t endedCount_ = 0;  // ended records still in order_
    int busy_ = 0;           // inside Update or a completing Kill: records are not freed meanwhile
};

}  // namespace engine
