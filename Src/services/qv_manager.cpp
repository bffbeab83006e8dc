/*
 * Sets up the service layer once and hands its managers to the rest of the game. Awake claims the
 * static instance, finds the managers among the child objects and counts the launch. OnGameStarted
 * and OnGameFinished then work as a pair around HasGameStarted, reporting a level's start and end
 * to analytics. Both stored counts go through CountOneMore before they are written back.
 */
#include "services/qv_manager.h"

#include <limits>

#include "core/stored_keys.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"
#include "engine/prefs/prefs.h"
#include "engine/world/instantiate.h"
#include "services/ads_manager.h"
#include "services/no_internet_manager.h"
#include "services/qv_config.h"
#include "services/qv_data_manager.h"
#include "services/setting_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace Quovar::GameUtils {

engine::Ref<QVManager> QVManager::instance;

namespace {
// Nothing reads this constant: its initialiser registers ResetInstance with the engine's
// class-state reset before main runs.
[[maybe_unused]] const bool instanceReset = engine::OnResetClassState(&QVManager::ResetInstance);

// A stored count plus one: a negative (damaged) count starts again from 1 with an error line, and the
// largest integer stays where it is instead of wrapping.
int CountOneMore(const std::string& key) {
    int count = engine::Prefs::GetInt(key, 0);
    if (count < 0) {
        engine::Log::Error("[QVMANAGER] the stored " + key + " is " + std::to_string(count) +
                           ": counting from 0");
        count = 0;
    }
    // Writing back is left to the caller. A stored 4 gives 5, a stored -7 is logged and gives 1,
    // and 2147483647 comes back unchanged.
    return count == std::numeric_limits<int>::max() ? count : count + 1;
}
}  // namespace

SoundManager* QVManager::soundManager() const {
    return _soundManager.get();
}
VibrationManager* QVManager::vibrationManager() const {
    return _vibrationManager.get();
}
AdsManager* QVManager::adsManager() const {
    return _adsManager.get();
}
SettingManager* QVManager::settingManager() const {
    return _settingManager.get();
}
NoInternetManager* QVManager::noInternetManager() const {
    return _noInternetManager.get();
}
QVDataManager* QVManager::dataManager() const {
    return _dataManager.get();
}
QVConfig* QVManager::qvConfig() const {
    return _qvConfig.get();
}

void QVManager::Awake() {
    // A duplicate leaves before the lookups and the launch count, so it neither replaces the live
    // instance nor counts a launch twice.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    BaseManager::Awake();
    // Each manager lives on a child object (inactive ones included: panels start hidden).
    _soundManager = GetComponentInChildren<SoundManager>(true);
    _vibrationManager = GetComponentInChildren<VibrationManager>(true);
    _adsManager = GetComponentInChildren<AdsManager>(true);
    _settingManager = GetComponentInChildren<SettingManager>(true);
    _noInternetManager = GetComponentInChildren<NoInternetManager>(true);
    _dataManager = GetComponentInChildren<QVDataManager>(true);
    _qvConfig = GetComponentInChildren<QVConfig>(true);
    int launches = CountOneMore(StoredKeys::PLAYER_LAUNCH_COUNT);
    engine::Prefs::SetInt(StoredKeys::PLAYER_LAUNCH_COUNT, launches);
    engine::Analytics::Report("launch", {{"launchCount", launches}});
}

void QVManager::OnGameStarted(int level) {
    // A second start before a finish is ignored, so one level in progress raises the game count
    // once.
    if (HasGameStarted) return;
    HasGameStarted = true;
    int games = CountOneMore(StoredKeys::PLAYER_GAME_COUNT);
    engine::Prefs::SetInt(StoredKeys::PLAYER_GAME_COUNT, games);
    engine::Analytics::Report("started", {{"level", level}, {"gameCount", games}});
}

void QVManager::OnGameFinished(bool levelComplete, float score) {
    // A finish without a start reports nothing. Clearing the flag lets the next OnGameStarted
    // count again.
    if (!HasGameStarted) return;
    HasGameStarted = false;
    engine::Analytics::Report("finished", {{"completion", levelComplete}, {"score", score}});
}

ENGINE_REGISTER_CLASS(QVManager);
ENGINE_REGISTER_CLASS(QVConfig);
ENGINE_REGISTER_CLASS(QVDataManager);

}  // namespace Quovar::GameUtils
