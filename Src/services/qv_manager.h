// QVManager: the root of the publisher service layer (sound, haptics, level reports, adverts,
// settings, connectivity). One persistent instance: a second one destroys its own object at once.
#pragma once

#include "services/base_manager.h"

namespace Quovar::GameUtils {

class SoundManager;
class VibrationManager;
class AdsManager;
class SettingManager;
class NoInternetManager;
class QVDataManager;
class QVConfig;

class QVManager : public BaseManager {
    ENGINE_CLASS(QVManager, BaseManager)

    // The live instance (class-wide); the registry copies it into QVMANAGER at every creation step.
    static engine::Ref<QVManager> instance;

    bool HasGameStarted = false;

    SoundManager* soundManager() const;
    VibrationManager* vibrationManager() const;
    AdsManager* adsManager() const;
    SettingManager* settingManager() const;
    NoInternetManager* noInternetManager() const;
    QVDataManager* dataManager() const;
    QVConfig* qvConfig() const;

    void Awake() override;

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);

    static void ResetInstance() { instance = nullptr; }

private:
    engine::Ref<SoundManager> _soundManager;
    engine::Ref<VibrationManager> _vibrationManager;
    engine::Ref<AdsManager> _adsManager;
    engine::Ref<SettingManager> _settingManager;
    engine::Ref<NoInternetManager> _noInternetManager;
    engine::Ref<QVDataManager> _dataManager;
    engine::Ref<QVConfig> _qvConfig;
};

}  // namespace Quovar::GameUtils
