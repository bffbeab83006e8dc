// InputSystem: applies the queued input events at the start of every frame (the Input phase), before
// time advances: keys, fingers, then the finger listeners (UI hit tests and clicks) and the gestures.
// Created on demand by the first injected event or by the UI system.
#pragma once

#include "engine/world/frame_system.h"

namespace engine {

class World;

class InputSystem final : public FrameSystem {
public:
    explicit InputSystem(World& world) { (void)world; }
    unsigned phases() const override { return PhaseBit(FramePhase::Input); }
    void RunPhase(FramePhase phase) override;
};

}  // namespace engine
