#include "core/data_manager.h"

#include <algorithm>

namespace Quovar {

int DataManager::NextLevel() {
    if (GetBool("BossReady")) {
        SetInt("LevelBoss", GetInt("LevelBoss") + 1);
        SetBool("BossReady", false);
        return GetLevel();
    }
    int next = GetLevel() + 1;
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

ENGINE_REGISTER_CLASS(DataManager);

}  // namespace Quovar
