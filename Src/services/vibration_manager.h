// VibrationManager: haptic impacts with a throttle per strength and key ("LightImpact-" + key): a key
// refuses new impacts until `delta` seconds of game time have passed.
#pragma once

#include <map>
#include <string>

#include "engine/platform/haptics.h"
#include "services/base_manager.h"

namespace Quovar::GameUtils {

class VibrationManager : public BaseManager {
    ENGINE_CLASS(VibrationManager, BaseManager)

    void SoftImpact(float delta = 0.03f, const std::string& key = "");
    void LightImpact(float delta = 0.03f, const std::string& key = "");
    void MediumImpact(float delta = 0.03f, const std::string& key = "");
    void HeavyImpact(float delta = 0.03f, const std::string& key = "");
    void RigidImpact(float delta = 0.03f, const std::string& key = "");

private:
    void Impact(engine::HapticStrength strength, const char* name, float delta, const std::string& key);
    std::map<std::string, float> _vibrations;
};

}  // namespace Quovar::GameUtils
