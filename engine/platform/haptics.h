// Haptics: short impacts of three strengths. On desktop a connected game controller rumbles; with none
// nothing is felt. Every impact asked for is recorded in the trace as a "haptic" event.
#pragma once

namespace engine {

enum class HapticStrength { Soft, Light, Medium, Heavy, Rigid };
const char* HapticStrengthName(HapticStrength s);  // "soft", "light", ...

namespace Haptics {
void Impact(HapticStrength strength);
// Controllers are opened lazily when SDL's game-controller subsystem is up (windowed runs).
void SetEnabled(bool enabled);
}  // namespace Haptics

}  // namespace engine
