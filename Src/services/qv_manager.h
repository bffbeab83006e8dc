// QVManager: the root of the publisher service layer (sound, haptics, level reports, adverts,
// settings, connectivity). One persistent instance: a second one destroys its own object at once.
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar::GameUtils {

class SoundManager;
class VibrationManager;
class AdsManager;
class SettingManager;
class NoInternetManager;
class QVDataManager;
class QVConfig;

class BaseManager : public QVBehaviour {
    ENGINE_CLASS(BaseManager, QVBehaviour)
};

class QVManager : public BaseManager {
    ENGINE_CLASS(QVManager, BaseManager)

    static inline const std::string PLAYER_GAME_COUNT = "QV_PLAYER_GAME_COUNT";
    static inline const std::string PLAYER_LAUNCH_COUNT = "QV_PLAYER_LAUNCH_COUNT";

    // The live instance (class-wide); the registry copies it into QVMANAGER at every creation step.
    static engine::Ref<QVManager> instance;

    bool HasGameStarted = false;

    SoundManager* soundManager() const { return _soundManager.get(); }
    VibrationManager* vibrationManager() const { return _vibrationManager.get(); }
    AdsManager* adsManager() const { return _adsManager.get(); }
    SettingManager* settingManager() const { return _settingManager.get(); }
    NoInternetManager* noInternetManager() const { return _noInternetManager.get(); }
    QVDataManager* dataManager() const { return _dataManager.get(); }
    QVConfig* qvConfig() const { return _qvConfig.get(); }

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
