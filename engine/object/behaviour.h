// Behaviour: the base of every game script. The engine calls its hooks in this order:
//
//   Awake        once, when its object is first active in the hierarchy (at instantiation when it is
//                active, otherwise at its first activation), whether or not the behaviour is enabled
//   OnEnable     each time it becomes enabled while its object is active in the hierarchy
//   Start        once, at the start of the next frame's update phase, before its first Update
//   FixedUpdate  every fixed step (0.02 s of game time), before the physics step
//   Update       every frame
//   LateUpdate   every frame, after routines, named calls, agents, tweens and animators
//   OnDisable    when it is disabled or its object leaves the active hierarchy, and before OnDestroy
//   OnDestroy    once, in the end-of-frame destruction pass, if Awake ran
//   OnApplicationQuit  to every behaviour, before shutdown destroys the scene
//   OnTriggerEnter     after the physics step in which another collider entered a trigger
//
// Within one phase behaviours run in creation order (parents before children within one
// instantiation). A behaviour created during a frame gets no Update in that frame. Only classes that
// declare FixedUpdate, Update or LateUpdate are ticked in that phase.
//
// A behaviour owns its routines and named calls. Routines stop when it is destroyed, its object is
// deactivated, or by StopAllCoroutines; named calls survive deactivation and disabling and end with
// its destruction or CancelInvoke. Neither stops when the behaviour is merely disabled.
#pragma once

#include <string_view>

#include "engine/object/component.h"
#include "engine/time/routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)

    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines (see routine.h). Starting one on an object that is not active logs an error and
    // returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Named calls: operations declared in the class's Describe with c.Operation("Name", &Class::Name),
    // run after a delay in game time. An unknown name logs an error and does nothing.
    void Invoke(std::string_view name, float delaySeconds);
    // Repeats every `everySeconds`, each due time counted from the previous due time (no drift).
    void InvokeRepeating(std::string_view name, float firstSeconds, float everySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;
    // Runs a named operation now; false (and an error line) when the class has none of that name.
    bool CallOperation(std::string_view name);

    // ---- lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    static void Describe(ClassBuilder<Behaviour>& c) { c.Field("enabled", &Behaviour::enabled_); }

protected:
    Behaviour() = default;

private:
    friend class Scene;
    friend class World;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inPendingStart_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    int routineCount_ = 0;
    int tickSlot_[3] = {-1, -1, -1};  // positions in the world's fixed/update/late lists
};

}  // namespace engine
