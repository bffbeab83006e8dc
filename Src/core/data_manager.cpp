#include "core/data_manager.h"

#include <algorithm>

#include "core/game.h"
#include "player/type_remote_button.h"

namespace Quovar {

int DataManager::NextLevel() {
    if (GetBool("BossReady")) {
        SetInt("LevelBoss", std::min(GetInt("LevelBoss") + 1, MAX_LEVEL));
        SetBool("BossReady", false);
        return GetLevel();
    }
    int next = std::min(GetLevel() + 1, MAX_LEVEL);
    SetInt(LEVEL, next);
    return next;
}

int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

std::optional<std::pair<int, int>> DataManager::Range(const std::string& key) const {
    if (key == LEVEL) return std::pair(DEFAULT_LEVEL, MAX_LEVEL);
    if (key == "NextBoss") return std::pair(0, std::max(0, Game::STEP_BEFORE_BOSS));
    if (key == "LevelBoss" || key == LASTINDEXPOWER) return std::pair(0, MAX_LEVEL);
    if (key == NUMCHARACTER) return std::pair(-1, MAX_LEVEL);
    return std::nullopt;
}

ENGINE_REGISTER_CLASS(DataManager);

std::optional<TypeRemoteButton> DataManager::GetButton() const {
    return GetObject<TypeRemoteButton>(BUTTONUNLOCK, "");
}

void DataManager::SetButtonSave(TypeRemoteButton buts) {
    SetObject(BUTTONUNLOCK, buts);
}

}  // namespace Quovar
