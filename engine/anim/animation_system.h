// AnimationSystem: advances every started, enabled animator on an active object once per frame, in
// creation order, in the Animation phase (after tweens, before LateUpdate). Created on demand by the
// first animator.
#pragma once

#include <vector>

#include "engine/object/object.h"
#include "engine/world/frame_system.h"

namespace engine {

class World;
class Animator;

class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    unsigned phases() const override { return PhaseBit(FramePhase::Animation); }
    void RunPhase(FramePhase phase) override;

    void Add(Animator* animator);
    size_t animatorCount() const { return animators_.size(); }

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
