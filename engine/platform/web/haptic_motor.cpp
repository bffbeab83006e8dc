// The browser's side: navigator.vibrate, where the browser has it (most phone browsers; none on iOS).
#include "engine/platform/haptic_motor.h"

#include <emscripten.h>

namespace engine::HapticMotor {
namespace {
int MillisecondsFor(HapticStrength s) {
    switch (s) {
        case HapticStrength::Soft:
            return 15;
        case HapticStrength::Light:
            return 25;
        case HapticStrength::Medium:
            return 40;
        case HapticStrength::Heavy:
            return 70;
        case HapticStrength::Rigid:
            return 30;
    }
    return 0;
}
}  // namespace

void Run(HapticStrength strength) {
    int ms = MillisecondsFor(strength);
    // clang-format off (it would split JavaScript's operators)
    EM_ASM(
        {
            if (typeof navigator == "object" && typeof navigator.vibrate == "function") navigator.vibrate($0);
        },
        ms);
    // clang-format on
}

}  // namespace engine::HapticMotor
