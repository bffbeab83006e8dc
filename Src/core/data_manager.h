// DataManager: the game's progress store (level, boss cadence, unlocked buttons, power index, skin).
// Reached through the registry slot DATAMANAGER. Its keys are named in core/stored_keys.h.
#pragma once

#include <optional>
#include <string>

#include "core/a_data_manager.h"
#include "core/stored_keys.h"

namespace Quovar {
enum class TypeRemoteButton : int;  // player/type_remote_button.h: the core names it, the player owns it
}

namespace Quovar {

class DataManager : public ADataManager {
    ENGINE_CLASS(DataManager, ADataManager)

    static constexpr int DEFAULT_LEVEL = 1;
    // Far beyond any player's reach, far below any overflow: the cap of levels and counts read back.
    static constexpr int MAX_LEVEL = 1000000;

    DataManager() {
        _prefix = "";
        _version = 1;
    }

    int GetLevel() const { return GetInt(StoredKeys::LEVEL, DEFAULT_LEVEL); }
    // After a win: a boss win raises "LevelBoss" and clears "BossReady" (the level stays); otherwise the
    // level grows by one. Returns the level to play next.
    int NextLevel();
    int PrevLevel();

    // Callers test SaveButtonExist first. A stored set that does not parse gives nullopt (logged).
    std::optional<TypeRemoteButton> GetButton() const;
    void SetButtonSave(TypeRemoteButton buts);
    bool SaveButtonExist() const { return HasKey(StoredKeys::BUTTON_UNLOCK); }

    int GetIndex() const { return GetInt(StoredKeys::LAST_INDEX_POWER, 0); }
    void SetIndex(int i) { SetInt(StoredKeys::LAST_INDEX_POWER, i); }
    bool SaveindexExist() const { return HasKey(StoredKeys::LAST_INDEX_POWER); }

    std::string GetLastSkin() const { return GetString(StoredKeys::LAST_SKIN, ""); }
    void SetLastSkin(const std::string& nameSkin) { SetString(StoredKeys::LAST_SKIN, nameSkin); }
    bool SaveLastSkinExist() const { return HasKey(StoredKeys::LAST_SKIN); }

    std::string GetPseudo() const { return GetString(StoredKeys::PSEUDO, "Player"); }
    void SetPseudo(const std::string& pseudo) { SetString(StoredKeys::PSEUDO, pseudo); }
    int GetNumCharacter() const { return GetInt(StoredKeys::NUM_CHARACTER, -1); }
    void SetNumCharacter(int num) { SetInt(StoredKeys::NUM_CHARACTER, num); }
    void UnlockNumCharacter(int num) { SetInt(StoredKeys::CharacterUnlocked(num), 1); }
    // Character 0 is always unlocked (stored as a side effect).
    bool IsUnlockNumCharacter(int num);

protected:
    std::optional<std::pair<int, int>> Range(const std::string& key) const override;
};

}  // namespace Quovar
