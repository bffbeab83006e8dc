#include "core/a_data_manager.h"

#include <algorithm>

#include "engine/prefs/prefs.h"

namespace Quovar {

using engine::PlayerPrefs;

bool ADataManager::HasKey(const std::string& key) const { return PlayerPrefs::HasKey(GetKey(key)); }
void ADataManager::DeleteKey(const std::string& key) { PlayerPrefs::DeleteKey(GetKey(key)); }
void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) PlayerPrefs::DeleteAll();
}
void ADataManager::ForceSave() { PlayerPrefs::Save(); }

int ADataManager::GetInt(const std::string& key, int defaultValue) const {
    int value = PlayerPrefs::GetInt(GetKey(key), defaultValue);
    std::optional<std::pair<int, int>> range = Range(key);
    if (!range) return value;
    int clamped = std::clamp(value, range->first, range->second);
    if (clamped != value && _clampLogged.insert(GetKey(key) + "=" + std::to_string(value)).second)
        engine::Log::Error("[DATAMANAGER] the stored " + GetKey(key) + " is " + std::to_string(value) +
                           ", outside " + std::to_string(range->first) + ".." +
                           std::to_string(range->second) + ": using " + std::to_string(clamped));
    return clamped;
}
std::optional<std::pair<int, int>> ADataManager::Range(const std::string&) const {
    return std::nullopt;
}
void ADataManager::SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(GetKey(key), value); }
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
    return PlayerPrefs::GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) { PlayerPrefs::SetInt(GetKey(key), value ? 1 : 0); }
float ADataManager::GetFloat(const std::string& key, float defaultValue) const {
    return PlayerPrefs::GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) { PlayerPrefs::SetFloat(GetKey(key), value); }
std::string ADataManager::GetString(const std::string& key, const std::string& value) const {
    return PlayerPrefs::GetString(GetKey(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(GetKey(key), value);
}

ENGINE_REGISTER_CLASS(ADataManager);

}  // namespace Quovar
