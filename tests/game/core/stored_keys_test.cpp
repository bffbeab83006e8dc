/*
 * Pins the exact text of the storage keys, both the fixed ones and those built from a number or a
 * name. A table pairs each key with its expected literal, and one loop compares them.
 */
#include "core/stored_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace StoredKeys = Quovar::StoredKeys;

namespace {

// Players' saves hold these texts: a key that reads differently loses their progress.
TEST(StoredKeysTable, EveryKeyKeepsTheTextSavesHold) {
    // The literals are the reference, and some differ from their constant's name, as LESSON_DONE
    // does with TEACHING. Built keys append their argument: 3 gives NUMCHARACTER3, which shares
    // its prefix with the plain NUMCHARACTER key.
    const std::pair<std::string, const char*> keys[] = {
        {StoredKeys::LEVEL, "LEVEL"},
        {StoredKeys::NEXT_BOSS, "NextBoss"},
        {StoredKeys::BOSS_READY, "BossReady"},
        {StoredKeys::LEVEL_BOSS, "LevelBoss"},
        {StoredKeys::BUTTON_UNLOCK, "BUTTONUNLOCK"},
        {StoredKeys::LAST_INDEX_POWER, "LASTINDEXPOWER"},
        {StoredKeys::LAST_SKIN, "LASTSKIN"},
        {StoredKeys::PSEUDO, "PSEUDO"},
        {StoredKeys::NUM_CHARACTER, "NUMCHARACTER"},
        {StoredKeys::STARS_EXPLAINED, "STARS_EXPLAINED"},
        {StoredKeys::LESSON_DONE, "TEACHING"},
        {StoredKeys::TAUGHT_BUTTONS, "TAUGHTBUTTONS"},
        {StoredKeys::CharacterUnlocked(3), "NUMCHARACTER3"},
        {StoredKeys::Stars(7, false), "STARS_7"},
        {StoredKeys::Stars(2, true), "STARS_BOSS2"},
        {StoredKeys::SOUND_EFFECT, "SOUNDEFFECT"},
        {StoredKeys::SOUND_MUSIC, "SOUNDMUSIC"},
        {StoredKeys::VIBRATION, "VIBRATION"},
        {StoredKeys::LANGUAGE, "QV_LANGUAGE"},
        {StoredKeys::PLAYER_GAME_COUNT, "QV_PLAYER_GAME_COUNT"},
        {StoredKeys::PLAYER_LAUNCH_COUNT, "QV_PLAYER_LAUNCH_COUNT"},
        {StoredKeys::SKIN, "SKIN"},
        {StoredKeys::SkinUnlocked("Gold"), "SKINGold"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every changed key.
    for (const auto& [key, text] : keys)
        EXPECT_EQ(key, text);
}

}  // namespace
