#include "core/a_data_manager.h"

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
    return PlayerPrefs::GetInt(GetKey(key), defaultValue);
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
