// Animator: plays an animator controller (see animator_controller.h) on its object. The
// AnimationSystem advances every enabled animator once per frame, after tweens and before LateUpdate,
// by the frame's game time x speed x the state's speed. Each advance: the first transition whose
// conditions hold switches state (a trigger it used is consumed), then the clip time moves on, the
// events it crossed fire (also across a loop wrap; several per frame when a frame spans several
// loops), and the pose is written to the bones.
//
// An event calls its named operation (CallOperation) on every behaviour of this object that declares
// it, enabled or not; when none does, one error line says so. A disabled animator (or one on an
// inactive object) advances nothing and fires nothing; it keeps its state, clip time and parameters
// (triggers set meanwhile wait) and resumes where it was when enabled again.
//
// The controller loads on first use (a parameter call or the first advance); the bones' rest pose is
// captured at Start. The animator owns the bones' local values on the axes its controller moves.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/math/quaternion.h"
#include "engine/object/behaviour.h"

namespace engine {

class Animator final : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)

    std::string controller;  // content path without extension, e.g. "Controllers/Robot"
    float speed = 1;         // playback rate; 0 freezes (negative counts as 0)

    // Parameters. An unknown name (or a name of the other type) logs one error per name and does
    // nothing / reads false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The state now ("" without a usable controller), and how far it has played: 1 per clip length
    // since it was entered (a loop counts on: 2.5 is half-way through the third loop).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    float normalizedTime() const;
    // Jumps to a state now, at its start, without a transition (content tests, scripted poses).
    void Play(std::string_view state);

    // The loaded controller, or null.
    const AnimatorController* controllerData() const { return ctrl_.get(); }

    // Advances by `deltaSeconds` of game time (the AnimationSystem calls it; benches may too).
    void Advance(float deltaSeconds);

    static void Describe(ClassBuilder<Animator>& c) {
        c.Field("controller", &Animator::controller);
        c.Field("speed", &Animator::speed);
    }

    void Awake() override;
    void Start() override;

private:
    struct Offset {
        Vector3 move, rotate, scale;
    };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale{1, 1, 1};
        bool moves = false, rotates = false, scales = false;  // channels the controller drives
        Offset current, from;
        bool found = false;
    };

    bool EnsureController() const;
    void ResolveBones();
    void Enter(int state, float blendSeconds);
    bool TryTransition();
    void FireEvents(float from, float to, bool includeFrom);
    void ApplyPose(float deltaSeconds);
    int Parameter(std::string_view name, AnimatorParameter::Type type) const;

    // Mutable: the controller loads lazily, from const readers too, and loading resets the playback.
    mutable std::shared_ptr<const AnimatorController> ctrl_;
    mutable std::string loadedPath_;
    mutable std::vector<bool> values_;  // per parameter: bool value or trigger set
    mutable int state_ = -1;
    mutable float time_ = 0;       // seconds into the state, not wrapped
    mutable bool entered_ = true;  // the next advance starts a fresh state: events at 0 fire
    mutable float blendLength_ = 0;
    mutable bool bonesResolved_ = false;
    float blendTime_ = 0;
    std::vector<Bone> bones_;
    std::vector<Offset> scratch_;
    mutable std::vector<std::string> reported_;  // names already logged as unknown
};

}  // namespace engine
