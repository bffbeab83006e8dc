/*
 * Moves the stored progress from one level to the next and sets the limits for reading it back.
 * NextLevel and PrevLevel read through GetInt, which clamps to what Range returns for the logical
 * key, then store the new value.
 */
#include "core/data_manager.h"

#include <algorithm>

#include "core/game.h"
#include "player/type_remote_button.h"

namespace Quovar {

int DataManager::NextLevel() {
    if (GetBool(StoredKeys::BOSS_READY)) {
        // With LevelBoss at 2, a boss win stores 3; clearing the flag lets the next win raise the
        // level again.
        SetInt(StoredKeys::LEVEL_BOSS, std::min(GetInt(StoredKeys::LEVEL_BOSS) + 1, MAX_LEVEL));
        SetBool(StoredKeys::BOSS_READY, false);
        return GetLevel();
    }
    int next = std::min(GetLevel() + 1, MAX_LEVEL);
    SetInt(StoredKeys::LEVEL, next);
    return next;
}

int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(StoredKeys::LEVEL, level);
    return level;
}

bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);
    return GetInt(StoredKeys::CharacterUnlocked(num), 0) == 1;
}

std::optional<std::pair<int, int>> DataManager::Range(const std::string& key) const {
    if (key == StoredKeys::LEVEL) return std::pair(DEFAULT_LEVEL, MAX_LEVEL);
    // STEP_BEFORE_BOSS is mutable, so the floor of 0 keeps the range from inverting.
    if (key == StoredKeys::NEXT_BOSS) return std::pair(0, std::max(0, Game::STEP_BEFORE_BOSS));
    if (key == StoredKeys::LEVEL_BOSS || key == StoredKeys::LAST_INDEX_POWER) return std::pair(0, MAX_LEVEL);
    if (key == StoredKeys::NUM_CHARACTER) return std::pair(-1, MAX_LEVEL);
    return std::nullopt;
}

ENGINE_REGISTER_CLASS(DataManager);

std::optional<TypeRemoteButton> DataManager::GetButton() const {
    return GetObject<TypeRemoteButton>(StoredKeys::BUTTON_UNLOCK, "");
}

void DataManager::SetButtonSave(TypeRemoteButton buts) {
    SetObject(StoredKeys::BUTTON_UNLOCK, buts);
}

}  // namespace Quovar
