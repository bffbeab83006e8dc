/*
 * Passes impacts to the motor behind one global switch, which starts on. Each impact let through
 * is traced before the motor runs, so the record does not depend on a controller being connected.
 */
#include "engine/platform/haptics.h"

#include "engine/platform/haptic_motor.h"
#include "engine/platform/trace.h"

namespace engine {
namespace {
bool g_enabled = true;
}  // namespace

const char* HapticStrengthName(HapticStrength s) {
    switch (s) {
        case HapticStrength::Soft:
            return "soft";
        case HapticStrength::Light:
            return "light";
        case HapticStrength::Medium:
            return "medium";
        case HapticStrength::Heavy:
            return "heavy";
        case HapticStrength::Rigid:
            return "rigid";
    }
    return "light";
}

namespace Haptics {

void SetEnabled(bool enabled) {
    g_enabled = enabled;
}

void Impact(HapticStrength strength) {
    // While switched off, an impact leaves no trace event either.
    if (!g_enabled) return;
    Trace::Record("haptic", {{"strength", HapticStrengthName(strength)}});
    HapticMotor::Run(strength);
}

}  // namespace Haptics
}  // namespace engine
