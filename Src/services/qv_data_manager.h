// QVDataManager: the service layer's settings (sound effects, music, vibration), each an integer that
// means on when it equals 1, under the versioned keys of ADataManager ("SOUNDEFFECT1"...).
#pragma once

#include "core/a_data_manager.h"

namespace Quovar::GameUtils {

class QVDataManager : public ADataManager {
    ENGINE_CLASS(QVDataManager, ADataManager)

    static inline const std::string SOUNDEFFECT = "SOUNDEFFECT";
    static inline const std::string SOUNDMUSIC = "SOUNDMUSIC";
    static inline const std::string VIBRATION = "VIBRATION";
    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;
    static constexpr int DEFAULT_VIBRATION = 1;

    QVDataManager() {
        _prefix = "";
        _version = 1;
    }

    bool GetSoundEffect() const { return GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
    bool GetSoundMusic() const { return GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
    bool GetVibration() const { return GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
    void ToggleSoundEffect() { SetInt(SOUNDEFFECT, GetSoundEffect() ? 0 : 1); }
    void ToggleSoundMusic() { SetInt(SOUNDMUSIC, GetSoundMusic() ? 0 : 1); }
    void ToggleVibration() { SetInt(VIBRATION, GetVibration() ? 0 : 1); }
};

}  // namespace Quovar::GameUtils
