/*
 * Shows one skin on a tile and applies it when chosen. SetSkin supplies the data, UpdateUI derives
 * the look from the store, and ApplyChoice changes the store and then has the tiles redrawn.
 */
#include "screens/skin_button.h"

#include "engine/content/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "player/character.h"
#include "player/player.h"
#include "screens/screen_actions.h"
#include "screens/skin.h"
#include "screens/skin_menu.h"
#include "screens/skin_module.h"

namespace Quovar {

void SkinButton::Describe(engine::ClassBuilder<SkinButton>& c) {
    c.Field("bSelect", &SkinButton::bSelect);
    c.Field("iSelect", &SkinButton::iSelect);
    c.Field("iSkin", &SkinButton::iSkin);
    c.Field("iLock", &SkinButton::iLock);
    c.Field("colorActive", &SkinButton::colorActive);
}

void SkinButton::Awake() {
    QVBehaviour::Awake();
    _skinMenu = GetComponentInParent<SkinMenu>();
    if (bSelect) bSelect->onClick.AddListener(this, [this] { ApplyChoice(); });
}

void SkinButton::SetSkin(Skin* skin) {
    data = skin;
    SetupUI();
    UpdateUI();
}

void SkinButton::SetupUI() {
    if (iSkin && data) iSkin->sprite = data->sprite;
    // Locked is the starting look; UpdateUI lifts the lock if the store allows it.
    if (iLock) iLock->SetActive(true);
}

void SkinButton::UpdateUI() {
    if (!data) return;
    bool unlocked = SkinModule::IsSkinUnlocked(data->key);
    if (bSelect) bSelect->interactable = unlocked;
    // Clears the highlight first, so a tile that has just lost the selection returns to white.
    if (iSelect) iSelect->color = engine::Color::white();
    if (iLock) iLock->SetActive(!unlocked);
    if (unlocked && SkinModule::GetCurrentSkinKey() == data->key) {
        if (iSelect) iSelect->color = colorActive;
        if (bSelect) bSelect->interactable = false;  // the selected skin cannot be chosen again
    }
}

// Makes no unlock test itself: a plain press is held back by bSelect's interactable flag, and the
// rewarded path calls this only once the reward is earned.
void SkinButton::ApplyChoice() {
    if (!data) return;
    Skin* skin = data.get();
    SkinModule::SetSkin(skin->key);
    // Must follow SetSkin, because the tiles read the current key from the store.
    if (_skinMenu) _skinMenu->UpdateSkinsUI();
    if (PLAYER) PLAYER->ChangeSkin(skin->GetComponent<Character>());
}

ENGINE_REGISTER_CLASS(SkinButton);

}  // namespace Quovar
