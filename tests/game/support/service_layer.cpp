/*
 * Assembles a working set of service managers for a test, one child object per manager under a
 * single root, and hands back pointers into that tree. A second helper rewrites the advert pacing
 * on a config such as the one returned.
 */
#include "support/service_layer.h"

namespace testing_support {

ServiceLayer BuildServiceLayer() {
    using namespace Quovar::GameUtils;
    ServiceLayer s;
    engine::GameObject* root = engine::GameObject::Create("QVManager");
    // Has to precede the first AddComponent, so no manager is attached under an active root.
    root->SetActive(false);
    s.qv = root->AddComponent<QVManager>();
    auto child = [&](const char* name) { return engine::GameObject::Create(name, root->transform()); };
    s.config = child("QVConfig")->AddComponent<QVConfig>();
    s.settings = child("QVDataManager")->AddComponent<QVDataManager>();
    s.sound = child("SoundManager")->AddComponent<SoundManager>();
    s.vibration = child("VibrationManager")->AddComponent<VibrationManager>();
    s.ads = child("AdsManager")->AddComponent<AdsManager>();
    root->SetActive(true);
    return s;
}

void PaceByIntervalOnly(Quovar::GameUtils::QVConfig& config, float interval) {
    config.InterstitialInterval = interval;
    config.InterstitialAfterLevels = 0;
    config.InterstitialAfterSeconds = 0;
    config.InterstitialLevelsBetween = 0;
}

}  // namespace testing_support
