// SkinModule: the skin catalogue and its store, one instance in the scene. Class-wide operations reach
// the instance from anywhere. The store writes straight into the preferences (no prefix, no version):
//   "SKIN"         string: key of the selected skin (absent: the first skin's object name)
//   "SKIN" + key   int: 1 when that skin is unlocked
// The first skin of the catalogue is always unlocked. Selecting a skin also unlocks it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/i_singleton.h"
#include "engine/object/event.h"

namespace Quovar {

class Skin;

// Raised with the selected skin.
using SkinEvent = engine::Event<Skin*>;

class SkinModule : public ISingleton<SkinModule> {
    ENGINE_CLASS(SkinModule, ISingleton<SkinModule>)

    std::vector<engine::Ref<Skin>> skins;  // display order; the first is the default skin
    SkinEvent onSelect;

    // Class-wide: each runs the instance operation of the same name with a leading underscore. Without
    // an instance (or with an empty catalogue) they log an error and answer false, "", null or 0.
    static bool IsSkinUnlocked(const std::string& key);
    static void UnlockSkin(const std::string& key);
    // Selects (and unlocks) the skin, then raises onSelect with GetSkin().
    static void SetSkin(const std::string& key);
    static std::string GetCurrentSkinKey();
    // The first skin whose key is the current key, or the first skin.
    static Skin* GetSkin();
    // A locked skin drawn uniformly (engine::Random), or null when every skin is unlocked.
    static Skin* GetRandomLockedSkin();
    static Skin* GetFirstLockedSkin();
    static int GetSkinUnlockedCount();
    static void AddListener(std::function<void(Skin*)> action);

    bool _IsSkinUnlocked(const std::string& key);
    void _UnlockSkin(const std::string& key);
    void _SetSkin(const std::string& key);
    std::string _GetCurrentSkinKey() const;
    Skin* _GetSkin() const;
    Skin* _GetRandomLockedSkin();
    Skin* _GetFirstLockedSkin();
    int _GetSkinUnlockedCount();
    void _AddListener(std::function<void(Skin*)> action);

    void Awake() override;
    static void Describe(engine::ClassBuilder<SkinModule>& c) { c.Field("skins", &SkinModule::skins); }

private:
    static SkinModule* Live(const char* operation);
};

}  // namespace Quovar
