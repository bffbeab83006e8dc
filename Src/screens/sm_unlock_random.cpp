/*
 * Offers one locked skin in return for a rewarded advert. The skin is drawn before the press and
 * kept in `_toUnlock`; an earned reward selects it, changes the player's skin, refreshes the menu
 * and draws the next one.
 */
#include "screens/sm_unlock_random.h"

#include "engine/ui/button.h"
#include "player/character.h"
#include "player/player.h"
#include "screens/screen_actions.h"
#include "screens/skin.h"
#include "screens/skin_module.h"

namespace Quovar {

void SMUnlockRandom::Describe(engine::ClassBuilder<SMUnlockRandom>& c) {
    c.Field("bUnlock", &SMUnlockRandom::bUnlock);
}

void SMUnlockRandom::Start() {
    SkinMenu::Start();
    _toUnlock = SkinModule::GetRandomLockedSkin();
    if (!_toUnlock) {
        if (bUnlock) bUnlock->gameObject()->SetActive(false);
    } else {
        SetupUnlockRandomSkin();
    }
}

void SMUnlockRandom::SetupUnlockRandomSkin() {
    if (!bUnlock) return;
    bUnlock->onClick.AddListener(this, [this] {
        // The answer can come many frames after the press, so the screen and the drawn skin are
        // checked again when it arrives.
        ScreenActions::AfterRewarded([self = engine::Ref<SMUnlockRandom>(this)](bool earned) {
            if (!earned || !self || !self->_toUnlock) return;  // the drawn skin stays on offer
            Skin* skin = self->_toUnlock.get();
            // Selecting also unlocks, which must happen before CheckRandom or the same skin could
            // be drawn again.
            SkinModule::SetSkin(skin->key);
            if (PLAYER) PLAYER->ChangeSkin(skin->GetComponent<Character>());
            self->UpdateSkinsUI();
            self->CheckRandom();
        });
    });
}

void SMUnlockRandom::CheckRandom() {
    _toUnlock = SkinModule::GetRandomLockedSkin();
    if (!_toUnlock && bUnlock) bUnlock->gameObject()->SetActive(false);
}

ENGINE_REGISTER_CLASS(SMUnlockRandom);

}  // namespace Quovar
