// QVDataManager: the service layer's settings (sound effects, music, vibration), each an integer that
// means on when it equals 1, under the versioned keys of ADataManager (named in core/stored_keys.h).
#pragma once

#include "core/a_data_manager.h"
#include "core/stored_keys.h"

namespace Quovar::GameUtils {

class QVDataManager : public ADataManager {
    ENGINE_CLASS(QVDataManager, ADataManager)

    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;
    static constexpr int DEFAULT_VIBRATION = 1;

    QVDataManager() {
        _prefix = "";
        _version = 1;
    }

    bool GetSoundEffect() const { return GetInt(StoredKeys::SOUND_EFFECT, DEFAULT_SOUNDEFFECT) == 1; }
    bool GetSoundMusic() const { return GetInt(StoredKeys::SOUND_MUSIC, DEFAULT_SOUNDMUSIC) == 1; }
    bool GetVibration() const { return GetInt(StoredKeys::VIBRATION, DEFAULT_VIBRATION) == 1; }
    void ToggleSoundEffect() { SetInt(StoredKeys::SOUND_EFFECT, GetSoundEffect() ? 0 : 1); }
    void ToggleSoundMusic() { SetInt(StoredKeys::SOUND_MUSIC, GetSoundMusic() ? 0 : 1); }
    void ToggleVibration() { SetInt(StoredKeys::VIBRATION, GetVibration() ? 0 : 1); }
};

}  // namespace Quovar::GameUtils
