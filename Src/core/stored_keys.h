// StoredKeys: every key the game keeps in the preference store, named once. Players' saves are read
// back under these texts: change none of them (a renamed key is a lost progress). A new key goes here
// too; `tests/layout/stored_keys.sh` fails on a key's text written anywhere else in the game.
//
// Keys of the progress store (DataManager) and of the settings (QVDataManager) are logical: ADataManager
// stores each under its text with the version suffix ("LEVEL" is stored as "LEVEL1"). The others reach
// the store as they stand.
#pragma once

#include <string>

namespace Quovar::StoredKeys {

// ---- the progress store (DataManager), stored with the version suffix -------------------------------

inline const std::string LEVEL = "LEVEL";                 // the level played next (1 up)
inline const std::string NEXT_BOSS = "NextBoss";          // normal wins counted towards the next boss level
inline const std::string BOSS_READY = "BossReady";        // 1: the next level is a boss level
inline const std::string LEVEL_BOSS = "LevelBoss";        // boss levels won
inline const std::string BUTTON_UNLOCK = "BUTTONUNLOCK";  // the unlocked buttons, as JSON
inline const std::string LAST_INDEX_POWER = "LASTINDEXPOWER";  // the power on offer, in the unlock order
inline const std::string LAST_SKIN = "LASTSKIN";
inline const std::string PSEUDO = "PSEUDO";
inline const std::string NUM_CHARACTER = "NUMCHARACTER";  // the character chosen
inline const std::string STARS_EXPLAINED =
    "STARS_EXPLAINED";                                      // 1: the win screen has said what stars are for
inline const std::string LESSON_DONE = "TEACHING";          // 1: the first lesson is done
inline const std::string TAUGHT_BUTTONS = "TAUGHTBUTTONS";  // the buttons the teaching has shown

// 1 when character `number` is unlocked: "NUMCHARACTER3".
inline std::string CharacterUnlocked(int number) {
    return NUM_CHARACTER + std::to_string(number);
}
// A level's best stars, 0 to 3: "STARS_7" for level 7, "STARS_BOSS2" for the second boss level.
inline std::string Stars(int level, bool boss) {
    return (boss ? "STARS_BOSS" : "STARS_") + std::to_string(level);
}

// ---- the settings (QVDataManager), stored with the version suffix: 1 is on --------------------------

inline const std::string SOUND_EFFECT = "SOUNDEFFECT";
inline const std::string SOUND_MUSIC = "SOUNDMUSIC";
inline const std::string VIBRATION = "VIBRATION";

// ---- stored as they stand ---------------------------------------------------------------------------

inline const std::string LANGUAGE = "QV_LANGUAGE";  // the language code chosen
inline const std::string PLAYER_GAME_COUNT = "QV_PLAYER_GAME_COUNT";
inline const std::string PLAYER_LAUNCH_COUNT = "QV_PLAYER_LAUNCH_COUNT";
inline const std::string SKIN =
    "SKIN";  // the key of the selected skin (absent: the first skin's object name)

// 1 when the skin of key `skinKey` is unlocked: "SKIN" + the key.
inline std::string SkinUnlocked(const std::string& skinKey) {
    return SKIN + skinKey;
}

}  // namespace Quovar::StoredKeys
