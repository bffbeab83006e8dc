/*
 * Answers which skins are unlocked and which is selected by combining the catalogue with stored
 * preferences. The class-wide calls go through Live, which checks for an instance and a non-empty
 * catalogue, and then run the matching underscore method. Nothing is cached: each answer is read
 * from the store again, so a selection must be stored before its event is raised.
 */
#include "screens/skin_module.h"

#include "core/stored_keys.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "screens/skin.h"

namespace Quovar {

void SkinModule::Awake() {
    ISingleton<SkinModule>::Awake();
    // A missing template would break "the first skin" and every scan: drop it once, loudly.
    std::vector<engine::Ref<Skin>> live;
    for (size_t i = 0; i < skins.size(); ++i) {
        if (skins[i])
            live.push_back(skins[i]);
        else
            engine::Log::Error("[SKINMODULE] " + name() + ": skins[" + std::to_string(i) +
                               "] names no Skin template; it is left out of the catalogue");
    }
    // Order is kept, so the first surviving entry becomes the default skin. The scans below
    // dereference entries without a null test and rely on this clean-up.
    skins = std::move(live);
    if (skins.empty()) engine::Log::Error("[SKINMODULE] " + name() + " has an empty skin catalogue");
}

SkinModule* SkinModule::Live(const char* operation) {
    SkinModule* m = Instance();
    if (!m) {
        engine::Log::Error(std::string("[SKINMODULE] ") + operation + ": the scene has no SkinModule");
        return nullptr;
    }
    if (m->skins.empty()) {
        engine::Log::Error(std::string("[SKINMODULE] ") + operation + ": the skin catalogue is empty");
        return nullptr;
    }
    return m;
}

// ---- class-wide -------------------------------------------------------------------------------------

bool SkinModule::IsSkinUnlocked(const std::string& key) {
    SkinModule* m = Live("IsSkinUnlocked");
    return m && m->_IsSkinUnlocked(key);
}
void SkinModule::UnlockSkin(const std::string& key) {
    if (SkinModule* m = Live("UnlockSkin")) m->_UnlockSkin(key);
}
void SkinModule::SetSkin(const std::string& key) {
    if (SkinModule* m = Live("SetSkin")) m->_SetSkin(key);
}
std::string SkinModule::GetCurrentSkinKey() {
    SkinModule* m = Live("GetCurrentSkinKey");
    return m ? m->_GetCurrentSkinKey() : "";
}
Skin* SkinModule::GetSkin() {
    SkinModule* m = Live("GetSkin");
    return m ? m->_GetSkin() : nullptr;
}
Skin* SkinModule::GetRandomLockedSkin() {
    SkinModule* m = Live("GetRandomLockedSkin");
    return m ? m->_GetRandomLockedSkin() : nullptr;
}
Skin* SkinModule::GetFirstLockedSkin() {
    SkinModule* m = Live("GetFirstLockedSkin");
    return m ? m->_GetFirstLockedSkin() : nullptr;
}
int SkinModule::GetSkinUnlockedCount() {
    SkinModule* m = Live("GetSkinUnlockedCount");
    return m ? m->_GetSkinUnlockedCount() : 0;
}
// The listener goes to the instance present at the time of the call; with none, or with an empty
// catalogue, it is dropped after the logged error.
void SkinModule::AddListener(std::function<void(Skin*)> action) {
    if (SkinModule* m = Live("AddListener")) m->_AddListener(std::move(action));
}

// ---- instance ---------------------------------------------------------------------------------------

bool SkinModule::_IsSkinUnlocked(const std::string& key) {
    if (skins.empty()) return false;
    // This makes the query write to the store, which is why the method and the scans that use it
    // are not const.
    SetInt(StoredKeys::SkinUnlocked(skins.front()->key),
           1);  // the default skin is always unlocked, and says so in the store
    // The first entry with this key decides whether the skin is owned from the start. Otherwise,
    // and for a key outside the catalogue, the stored flag answers.
    for (auto& s : skins)
        if (s->key == key) {
            if (s->owned) return true;
            break;
        }
    return GetInt(StoredKeys::SkinUnlocked(key), 0) == 1;
}

void SkinModule::_UnlockSkin(const std::string& key) {
    SetInt(StoredKeys::SkinUnlocked(key), 1);
}

// The key is stored first because _GetSkin reads it back to find the skin for the event. A key
// outside the catalogue is stored and flagged too, but listeners then receive the first skin.
void SkinModule::_SetSkin(const std::string& key) {
    SetString(StoredKeys::SKIN, key);
    _UnlockSkin(key);
    onSelect.Invoke(_GetSkin());
}

std::string SkinModule::_GetCurrentSkinKey() const {
    if (skins.empty()) return "";
    // The fallback is the template's object name, while _GetSkin compares keys; the two are
    // expected to be equal.
    return GetString(StoredKeys::SKIN, skins.front()->gameObject()->name());
}

Skin* SkinModule::_GetSkin() const {
    if (skins.empty()) return nullptr;
    std::string current = _GetCurrentSkinKey();
    for (auto& s : skins)
        if (s->key == current) return s.get();
    return skins.front().get();
}

Skin* SkinModule::_GetRandomLockedSkin() {
    std::vector<Skin*> locked;
    for (auto& s : skins)
        if (!_IsSkinUnlocked(s->key)) locked.push_back(s.get());
    if (locked.empty()) return nullptr;
    return locked[size_t(engine::Random::Range(0, int(locked.size())))];
}

Skin* SkinModule::_GetFirstLockedSkin() {
    for (auto& s : skins)
        if (!_IsSkinUnlocked(s->key)) return s.get();
    return nullptr;
}

// With four skins, the second owned from the start and no flags stored, this gives 2: the default
// skin, flagged during the scan, and the owned one.
int SkinModule::_GetSkinUnlockedCount() {
    int count = 0;
    for (auto& s : skins)
        count += _IsSkinUnlocked(s->key);
    return count;
}

void SkinModule::_AddListener(std::function<void(Skin*)> action) {
    onSelect.Subscribe(std::move(action));
}

ENGINE_REGISTER_CLASS(SkinModule);

}  // namespace Quovar
