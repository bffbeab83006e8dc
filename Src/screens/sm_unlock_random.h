// SMUnlockRandom: the skin screen with a button that unlocks a locked skin drawn in advance, for a
// rewarded advert; the button hides itself once every skin is unlocked.
#pragma once

#include "screens/skin_menu.h"

namespace Quovar {

class Skin;

class SMUnlockRandom : public SkinMenu {
    ENGINE_CLASS(SMUnlockRandom, SkinMenu)

    engine::Ref<engine::Button> bUnlock;
    engine::Ref<Skin> _toUnlock;  // what bUnlock will unlock, drawn at the start and after each unlock

    void SetupUnlockRandomSkin();
    // Draws the next skin to offer; hides bUnlock when none is locked.
    void CheckRandom();

    void Start() override;
    static void Describe(engine::ClassBuilder<SMUnlockRandom>& c);
};

}  // namespace Quovar
