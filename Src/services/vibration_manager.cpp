/*
 * Lets a haptic impact through only if the configuration, the player's setting and a throttle
 * agree. The public methods differ just in strength and name; they meet in Impact, which keeps the
 * throttle times in one shared map.
 */
#include "services/vibration_manager.h"

#include "engine/time/time.h"
#include "services/qv_config.h"
#include "services/qv_data_manager.h"
#include "services/qv_manager.h"

namespace Quovar::GameUtils {

void VibrationManager::Impact(engine::HapticStrength strength, const char* name, float delta,
                              const std::string& key) {
    // A manager, configuration or data manager that does not exist blocks nothing.
    if (QVManager* qv = QVManager::instance.get()) {
        if (qv->qvConfig() && !qv->qvConfig()->Vibration) return;
        if (qv->dataManager() && !qv->dataManager()->GetVibration()) return;
    }
    const std::string throttleKey = std::string(name) + "-" + key;
    const float now = engine::Time::time();
    auto it = _vibrations.find(throttleKey);
    // The map holds the time at which a key opens again. With delta 0.03, an impact at 2.00 stores
    // 2.03, so a call at 2.02 is dropped and does not prolong the wait.
    if (it != _vibrations.end() && it->second > now) return;
    _vibrations[throttleKey] = now + delta;
    engine::Haptics::Impact(strength);
}

void VibrationManager::SoftImpact(float d, const std::string& k) {
    Impact(engine::HapticStrength::Soft, "SoftImpact", d, k);
}
void VibrationManager::LightImpact(float d, const std::string& k) {
    Impact(engine::HapticStrength::Light, "LightImpact", d, k);
}
void VibrationManager::MediumImpact(float d, const std::string& k) {
    Impact(engine::HapticStrength::Medium, "MediumImpact", d, k);
}
void VibrationManager::HeavyImpact(float d, const std::string& k) {
    Impact(engine::HapticStrength::Heavy, "HeavyImpact", d, k);
}
void VibrationManager::RigidImpact(float d, const std::string& k) {
    Impact(engine::HapticStrength::Rigid, "RigidImpact", d, k);
}

ENGINE_REGISTER_CLASS(VibrationManager);

}  // namespace Quovar::GameUtils
