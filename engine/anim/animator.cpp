/*
 * Plays the states of an animator controller on the transforms below an object. Each Advance takes
 * at most one transition, moves the state's time on, calls the events that time passed over, and
 * writes the pose as offsets from each bone's rest pose. The parameter calls only store values;
 * transitions read them later and use up the triggers. Values, state and bones are all indexed by
 * the loaded controller, so entry points such as Play, the parameter calls and Advance go through
 * EnsureController first.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(Animator);

namespace {
// currentStateName returns a reference, so the empty answer needs storage that outlives the call.
const std::string kNoState;

// Depth first: a match deep under the first child wins over a later sibling with the same name.
// The root itself is not tested.
Transform* FindBelow(Transform* root, std::string_view name) {
    for (Transform* c : root->children()) {
        if (c->name() == name) return c;
        if (Transform* t = FindBelow(c, name)) return t;
    }
    return nullptr;
}

// Eases in and out between 0 and 1; 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float u) {
    u = Mathf::Clamp01(u);
    return u * u * (3 - 2 * u);
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------------

void Animator::Awake() {
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>().Add(this);
}

void Animator::Start() {
    if (EnsureController()) ResolveBones();
}

// Loads when the path differs from the last one tried, and resets everything that belonged to the
// old controller. It is const so that getters can trigger the load too.
bool Animator::EnsureController() const {
    if (controller != loadedPath_) {
        // Noted before loading, so a path that fails is not tried again until it changes.
        loadedPath_ = controller;
        ctrl_ = controller.empty() ? nullptr : LoadAnimatorController(controller);
        values_.clear();
        state_ = -1;
        if (ctrl_) {
            for (auto& p : ctrl_->parameters)
                values_.push_back(p.defaultValue);
            state_ = ctrl_->defaultState;
        }
        time_ = 0;
        entered_ = true;
        blendLength_ = 0;
        bonesResolved_ = false;
    }
    return ctrl_ != nullptr;
}

// Entries match the controller's bone list one to one. A missing bone keeps an empty entry so the
// tracks' indexes still fit. The rest pose is whatever local pose the transforms have at this
// moment.
void Animator::ResolveBones() {
    bonesResolved_ = true;
    bones_.clear();
    if (!ctrl_) return;
    bones_.resize(ctrl_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const std::string& name = ctrl_->bones[i];
        Transform* t =
            name.find('/') != std::string::npos ? transform()->Find(name) : FindBelow(transform(), name);
        Bone& b = bones_[i];
        if (!t) {
            Log::Warning("[ANIM] " + gameObject()->name() + ": no bone '" + name +
                         "' below it for controller " + ctrl_->path + "; its tracks do nothing");
            continue;
        }
        b.found = true;
        b.transform = t;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
    // The flags gather the channels used by any state. A bone that only one state moves is thus
    // still written in the others, which brings it back to rest, while channels no state uses are
    // left alone.
    for (auto& s : ctrl_->states)
        for (auto& tr : s.pose) {
            Bone& b = bones_[size_t(tr.bone)];
            b.moves |= tr.channel == PoseTrack::Channel::Move;
            b.rotates |= tr.channel == PoseTrack::Channel::Rotate;
            b.scales |= tr.channel == PoseTrack::Channel::Scale;
        }
}

// ---- parameters -----------------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameter::Type type) const {
    // Gives -1 when the name is absent or has the other type. Each name is logged once, as callers
    // may ask every frame.
    if (!EnsureController()) return -1;
    int i = ctrl_->FindParameter(name);
    if (i >= 0 && ctrl_->parameters[size_t(i)].type == type) return i;
    std::string key(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.push_back(key);
        Log::Error("[ANIM] " + gameObject()->name() + ": controller " + ctrl_->path + " has no " +
                   (type == AnimatorParameter::Type::Bool ? "bool" : "trigger") + " parameter '" + key + "'");
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameter::Type::Bool); i >= 0) values_[size_t(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameter::Type::Bool);
    return i >= 0 && values_[size_t(i)];
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition uses it or ResetTrigger clears it.
    if (int i = Parameter(name, AnimatorParameter::Type::Trigger); i >= 0) values_[size_t(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameter::Type::Trigger); i >= 0) values_[size_t(i)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameter::Type::Trigger);
    return i >= 0 && values_[size_t(i)];
}

// ---- state ----------------------------------------------------------------------------------------

const std::string& Animator::currentStateName() const {
    if (!EnsureController() || state_ < 0) return kNoState;
    return ctrl_->states[size_t(state_)].name;
}

float Animator::normalizedTime() const {
    if (!EnsureController() || state_ < 0) return 0;
    // Not wrapped for loops: 5 s into a 2 s state gives 2.5, so an exit time above 1 means after
    // that many loops.
    return time_ / ctrl_->states[size_t(state_)].length;
}

void Animator::Play(std::string_view state) {
    if (!EnsureController()) return;
    int s = ctrl_->FindState(state);
    if (s < 0) {
        Log::Error("[ANIM] " + gameObject()->name() + ": Play: controller " + ctrl_->path +
                   " has no state '" + std::string(state) + "'");
        return;
    }
    // No blend, and the state restarts from 0 even if it is already playing.
    Enter(s, 0);
}

void Animator::Enter(int state, float blendSeconds) {
    // Blending starts from the offsets last shown, so cutting into an unfinished blend does not
    // make the pose jump.
    for (auto& b : bones_)
        b.from = b.current;
    blendTime_ = 0;
    blendLength_ = blendSeconds;
    state_ = state;
    time_ = 0;
    // Lets the first advance also fire events placed exactly at time 0.
    entered_ = true;
}

bool Animator::TryTransition() {
    const auto& list = ctrl_->transitions;
    // Any-state transitions first, then the current state's own, each in file order.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : list) {
            if (pass == 0) {
                if (t.from != -1) continue;
                // Otherwise a bool that stays true would restart the state on every frame.
                if (t.to == state_ && !t.toSelf) continue;
                if (std::find(t.exceptFrom.begin(), t.exceptFrom.end(), state_) != t.exceptFrom.end())
                    continue;
            } else if (t.from != state_) {
                continue;
            }
            // All conditions must hold; a negative index or exit time means that condition is not
            // used.
            if (t.trigger >= 0 && !values_[size_t(t.trigger)]) continue;
            if (t.boolParam >= 0 && values_[size_t(t.boolParam)] != t.boolValue) continue;
            // The small margin lets a time that rounding left just short of the exit time pass.
            if (t.exitTime >= 0 && normalizedTime() + 1e-5f < t.exitTime) continue;
            // Cleared only once the whole transition is taken, so a trigger waiting for an exit
            // time stays set.
            if (t.trigger >= 0) values_[size_t(t.trigger)] = false;
            Enter(t.to, t.blend);
            return true;
        }
    return false;
}

// ---- playback -------------------------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
    if (!EnsureController()) {
        if (controller.empty() && std::find(reported_.begin(), reported_.end(), "") == reported_.end()) {
            reported_.push_back("");
            Log::Error("[ANIM] " + gameObject()->name() +
                       ": the animator names no controller; it stays still");
        }
        return;
    }
    if (!bonesResolved_) ResolveBones();
    TryTransition();
    // Read after TryTransition, which may have changed the state.
    const AnimatorState& st = ctrl_->states[size_t(state_)];
    // Negative speeds count as 0; nothing plays backwards.
    const float rate = std::max(0.0f, speed);
    const float d = std::max(0.0f, deltaSeconds) * rate * std::max(0.0f, st.speed);
    // An event may destroy this animator, so the reference is checked before any member is touched
    // again.
    Ref<Animator> self(this);
    // While time stands still entered_ stays set, so events at time 0 wait for the first real
    // advance.
    if (d > 0) {
        float from = time_;
        time_ += d;
        bool fresh = entered_;
        entered_ = false;
        FireEvents(from, time_, fresh);
        if (!self || !enabled()) return;
    }
    // Blends follow the animator's speed but not the state's, so a blend into a state of speed 0
    // still finishes.
    ApplyPose(std::max(0.0f, deltaSeconds) * rate);
}

// Fires events in the span after from, up to and including to, so one on a frame boundary fires
// once. With length 1, from 0.9 and to 1.2, an event at 0.1 is tried at 0.1 and at 1.1, and fires
// for 1.1.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const int state = state_;
    const AnimatorState& st = ctrl_->states[size_t(state)];
    if (st.events.empty()) return;
    const float L = st.length;
    // A frame may span several loops; more than a few dozen means a runaway speed, not animation.
    long long k0 = 0, k1 = 0;
    if (st.loop) {
        k0 = (long long)std::floor(from / L);
        k1 = std::min((long long)std::floor(to / L), k0 + 64);
    }
    Ref<Animator> self(this);
    // Collected before any call, since an operation may change the object's components or destroy
    // a later target.
    std::vector<Ref<Behaviour>> targets;
    for (long long k = k0; k <= k1; ++k)
        for (const AnimationEvent& e : st.events) {
            float t = e.time + float(k) * L;
            if (!((t > from || (includeFrom && t >= from)) && t <= to)) continue;
            targets.clear();
            for (auto& c : gameObject()->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get());
                    b && b->GetClass().FindOperation(e.operation))
                    targets.emplace_back(b);
            if (targets.empty()) {
                // The prefix keeps these keys apart from the parameter names in the same list.
                std::string key = "event:" + e.operation;
                if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                    reported_.push_back(key);
                    Log::Error("[ANIM] " + gameObject()->name() + ": event '" + e.operation + "' of state " +
                               st.name + " (controller " + ctrl_->path +
                               ") finds no behaviour with that operation on the object");
                }
                continue;
            }
            for (auto& b : targets)
                if (b) b->CallOperation(e.operation);
            // An operation may stop this animator or move it to another state: the rest waits.
            if (!self || !enabled() || state_ != state || !gameObject()->activeInHierarchy()) return;
        }
}

void Animator::ApplyPose(float deltaSeconds) {
    if (bones_.empty()) return;
    const AnimatorState& st = ctrl_->states[size_t(state_)];
    // A state that does not loop holds its last pose once its time is past the end.
    const float clipTime = st.loop ? std::fmod(time_, st.length) : std::min(time_, st.length);
    std::vector<Offset>& target = scratch_;
    // Starts from zero offsets, so a bone without a track in this state heads back to rest.
    // Several tracks on one bone add up.
    target.assign(bones_.size(), Offset{});
    for (const PoseTrack& tr : st.pose) {
        Vector3 v = tr.amount * tr.Weight(clipTime);
        Offset& o = target[size_t(tr.bone)];
        switch (tr.channel) {
            case PoseTrack::Channel::Move:
                o.move += v;
                break;
            case PoseTrack::Channel::Rotate:
                o.rotate += v;
                break;
            case PoseTrack::Channel::Scale:
                o.scale += v;
                break;
        }
    }
    float u = 1;
    if (blendLength_ > 0 && blendTime_ < blendLength_) {
        blendTime_ += deltaSeconds;
        // With a 0.2 s blend, 0.05 s in gives 0.25, eased to 0.156 of the way to the new pose.
        u = Smooth(blendTime_ / blendLength_);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Transform* t = b.transform.get();
        if (!t) continue;
        const Offset& to = target[i];
        b.current = u >= 1 ? to
                           : Offset{Lerp(b.from.move, to.move, u), Lerp(b.from.rotate, to.rotate, u),
                                    Lerp(b.from.scale, to.scale, u)};
        // Only what changed is written, so a still pose does not disturb systems watching transforms.
        if (b.moves) {
            Vector3 p = b.restPosition + b.current.move;
            if (!(t->localPosition() == p)) t->SetLocalPosition(p);
        }
        if (b.rotates) {
            // Multiplied on the right, so the offset turns the bone about its own rest axes.
            Quaternion q = b.restRotation * Quaternion::Euler(b.current.rotate);
            if (!(t->localRotation() == q)) t->SetLocalRotation(q);
        }
        if (b.scales) {
            // Scale offsets are relative: a rest scale of 2 with an offset of 0.5 gives 3, and an
            // offset of 0 changes nothing.
            Vector3 s = Vector3::Scale(b.restScale, Vector3::one() + b.current.scale);
            if (!(t->localScale() == s)) t->SetLocalScale(s);
        }
    }
}

}  // namespace engine
