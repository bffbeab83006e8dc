// SkyGradient: a scene's own sky. While one is enabled, a camera that clears with its Skybox draws
// these two colours instead of its own, so a level can bring its sky without reaching for the camera
// (which belongs to the player's character). The most recently enabled one wins.
#pragma once

#include "engine/object/behaviour.h"

namespace engine {

class SkyGradient : public Behaviour {
    ENGINE_CLASS(SkyGradient, Behaviour)

    SkyGradient() = default;
    ~SkyGradient() override;

    Color skyTopColor{0.35f, 0.58f, 0.92f, 1};
    Color skyBottomColor{0.86f, 0.90f, 0.96f, 1};

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<SkyGradient>& c) {
        c.Field("skyTopColor", &SkyGradient::skyTopColor);
        c.Field("skyBottomColor", &SkyGradient::skyBottomColor);
    }

    int systemSlot = -1;
    uint64_t enableStamp = 0;  // order of the last OnEnable
};

}  // namespace engine
