/*
 * Turns an impact into a rumble on the first game controller that SDL can open. The controller is
 * kept between calls and searched for again once it is detached; with none, Run does nothing.
 */
#include "engine/platform/haptic_motor.h"

#include <SDL.h>

namespace engine::HapticMotor {
namespace {
SDL_GameController* g_controller = nullptr;

SDL_GameController* Controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    if (g_controller && SDL_GameControllerGetAttached(g_controller)) return g_controller;
    g_controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            g_controller = SDL_GameControllerOpen(i);
            if (g_controller) break;
        }
    return g_controller;
}

struct Rumble {
    Uint16 low, high;
    Uint32 ms;
};
// Strength and length vary separately: Rigid runs both motors at the full 0xFFFF but for 60 ms,
// while Heavy is weaker and lasts 110 ms.
Rumble RumbleFor(HapticStrength s) {
    switch (s) {
        case HapticStrength::Soft:
            return {0x2000, 0x1000, 40};
        case HapticStrength::Light:
            return {0x3000, 0x3000, 50};
        case HapticStrength::Medium:
            return {0x6000, 0x5000, 70};
        case HapticStrength::Heavy:
            return {0xC000, 0xA000, 110};
        case HapticStrength::Rigid:
            return {0xFFFF, 0xFFFF, 60};
    }
    // Reached only by a value outside the enum, which gives no rumble.
    return {0, 0, 0};
}
}  // namespace

void Run(HapticStrength strength) {
    if (SDL_GameController* c = Controller()) {
        Rumble r = RumbleFor(strength);
        SDL_GameControllerRumble(c, r.low, r.high, r.ms);
    }
}

}  // namespace engine::HapticMotor
