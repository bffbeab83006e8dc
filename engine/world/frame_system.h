// FrameSystem: an engine subsystem (physics, navigation, animation, rendering, input...) that the
// frame loop calls at its phase. Systems are created on demand by the components that need them.
#pragma once

namespace engine {

class GameObject;

enum class FramePhase {
    Input,       // input and UI events, before time advances
    FixedStep,   // after every FixedUpdate pass: the physics step and its trigger events
    Navigation,  // agents move (before tweens)
    Tweens,      // live tweens advance, in game time or real time
    Animation,   // animators advance and fire their events
    Render,      // after LateUpdate
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(FramePhase phase) = 0;
    // The phases this system takes part in, as a bit set of (1 << FramePhase).
    virtual unsigned phases() const = 0;
    // Called before the scene is torn down, while objects still live.
    virtual void OnWorldShutdown() {}
    // A tree was instantiated into the live scene; called before any of its Awake runs.
    virtual void OnInstantiated(GameObject& root) { (void)root; }
};

constexpr unsigned PhaseBit(FramePhase p) {
    return 1u << unsigned(p);
}

}  // namespace engine
