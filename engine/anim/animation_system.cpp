/*
 * Holds references to the animators and, once per Animation phase, advances those that are alive,
 * started and enabled.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/world/world.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    animators_.emplace_back(animator);
}

void AnimationSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = world_.time().deltaTime;
    // Animators added by events during the pass wait for the next frame.
    const size_t n = animators_.size();
    bool sawDead = false;
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            sawDead = true;
            continue;
        }
        if (a->started() && a->isActiveAndEnabled()) a->Advance(dt);
    }
    // Erasing waits until the pass is over, because removing entries inside the loop would shift
    // the indexes and make it skip animators.
    if (sawDead) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
