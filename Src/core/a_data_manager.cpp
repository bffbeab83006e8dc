/*
 * Reads and writes preferences under stored keys: each accessor passes its logical key through
 * GetKey, then hands the result to the static Prefs store. Values are not cached here, so a read
 * reflects whatever Prefs holds at that moment. Integer reads take one more step, asking the
 * virtual Range for bounds, which lets a derived manager restrict its keys without touching the
 * accessors. DeleteAll bypasses GetKey and does nothing unless forced.
 */
#include "core/a_data_manager.h"

#include <algorithm>

#include "engine/prefs/prefs.h"

namespace Quovar {

using engine::Prefs;

bool ADataManager::HasKey(const std::string& key) const {
    return Prefs::HasKey(GetKey(key));
}
void ADataManager::DeleteKey(const std::string& key) {
    Prefs::DeleteKey(GetKey(key));
}
void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) Prefs::DeleteAll();
}
void ADataManager::ForceSave() {
    Prefs::Save();
}

int ADataManager::GetInt(const std::string& key, int defaultValue) const {
    int value = Prefs::GetInt(GetKey(key), defaultValue);
    std::optional<std::pair<int, int>> range = Range(key);
    if (!range) return value;
    int clamped = std::clamp(value, range->first, range->second);
    // The stored value stays as it is; only the result is clamped. With bounds 1..1000000, a
    // stored -5 reads as 1, and the set entry "LEVEL1=-5" keeps later reads of the same value
    // silent.
    if (clamped != value && _clampLogged.insert(GetKey(key) + "=" + std::to_string(value)).second)
        engine::Log::Error("[DATAMANAGER] the stored " + GetKey(key) + " is " + std::to_string(value) +
                           ", outside " + std::to_string(range->first) + ".." +
                           std::to_string(range->second) + ": using " + std::to_string(clamped));
    return clamped;
}
std::optional<std::pair<int, int>> ADataManager::Range(const std::string&) const {
    return std::nullopt;
}
void ADataManager::SetInt(const std::string& key, int value) {
    Prefs::SetInt(GetKey(key), value);
}
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
    return Prefs::GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) {
    Prefs::SetInt(GetKey(key), value ? 1 : 0);
}
float ADataManager::GetFloat(const std::string& key, float defaultValue) const {
    return Prefs::GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) {
    Prefs::SetFloat(GetKey(key), value);
}
std::string ADataManager::GetString(const std::string& key, const std::string& value) const {
    return Prefs::GetString(GetKey(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    Prefs::SetString(GetKey(key), value);
}

ENGINE_REGISTER_CLASS(ADataManager);

}  // namespace Quovar
