// DataManager: the game's progress store (level, boss cadence, unlocked buttons, power index, skin).
// Reached through the registry slot DATAMANAGER. Keys are versioned by ADataManager ("LEVEL" -> "LEVEL1").
#pragma once

#include <optional>
#include <string>

#include "core/a_data_manager.h"

namespace Quovar {
enum class TypeRemoteButton : int;  // player/type_remote_button.h: the core names it, the player owns it
}

namespace Quovar {

class DataManager : public ADataManager {
    ENGINE_CLASS(DataManager, ADataManager)

    static inline const std::string PSEUDO = "PSEUDO";
    static inline const std::string LEVEL = "LEVEL";
    static inline const std::string NUMCHARACTER = "NUMCHARACTER";
    static inline const std::string BUTTONUNLOCK = "BUTTONUNLOCK";
    static inline const std::string LASTINDEXPOWER = "LASTINDEXPOWER";
    static inline const std::string LASTSKIN = "LASTSKIN";
    static constexpr int DEFAULT_LEVEL = 1;
    // Far beyond any player's reach, far below any overflow: the cap of levels and counts read back.
    static constexpr int MAX_LEVEL = 1000000;

    DataManager() {
        _prefix = "";
        _version = 1;
    }

    int GetLevel() const { return GetInt(LEVEL, DEFAULT_LEVEL); }
    // After a win: a boss win raises "LevelBoss" and clears "BossReady" (the level stays); otherwise the
    // level grows by one. Returns the level to play next.
    int NextLevel();
    int PrevLevel();

    // Callers test SaveButtonExist first. A stored set that does not parse gives nullopt (logged).
    std::optional<TypeRemoteButton> GetButton() const;
    void SetButtonSave(TypeRemoteButton buts);
    bool SaveButtonExist() const { return HasKey(BUTTONUNLOCK); }

    int GetIndex() const { return GetInt(LASTINDEXPOWER, 0); }
    void SetIndex(int i) { SetInt(LASTINDEXPOWER, i); }
    bool SaveindexExist() const { return HasKey(LASTINDEXPOWER); }

    std::string GetLastSkin() const { return GetString(LASTSKIN, ""); }
    void SetLastSkin(const std::string& nameSkin) { SetString(LASTSKIN, nameSkin); }
    bool SaveLastSkinExist() const { return HasKey(LASTSKIN); }

    std::string GetPseudo() const { return GetString(PSEUDO, "Player"); }
    void SetPseudo(const std::string& pseudo) { SetString(PSEUDO, pseudo); }
    int GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
    void SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }
    void UnlockNumCharacter(int num) { SetInt(NUMCHARACTER + std::to_string(num), 1); }
    // Character 0 is always unlocked (stored as a side effect).
    bool IsUnlockNumCharacter(int num);

protected:
    std::optional<std::pair<int, int>> Range(const std::string& key) const override;
};

}  // namespace Quovar
