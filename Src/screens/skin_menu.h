// SkinMenu: the skin screen, opened from the home screen. At its first enable it builds one tile per
// skin of the catalogue, two per row in a container sized to fit them (355 units a row); its back
// button closes it after an interstitial. SMUnlockRandom adds a button that unlocks a locked skin
// drawn in advance, for a rewarded advert, and hides itself once every skin is unlocked.
#pragma once

#include <vector>

#include "core/a_menu.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Quovar {

class RSkinButton;
class Skin;
class SkinButton;

class SkinMenu : public AMenu {
    ENGINE_CLASS(SkinMenu, AMenu)

    static constexpr float ROW_HEIGHT = 355;

    engine::Ref<engine::Button> bBack;
    engine::Ref<engine::RectTransform> _content;    // holds only the tiles made here
    engine::Ref<RSkinButton> _pfSkinButtonReward;   // tile template
    std::vector<engine::Ref<SkinButton>> skinsBtn;  // every tile under _content

    // Sizes _content for the catalogue and creates a tile per skin, in catalogue order. Tiles are named
    // "bSkin" + key and their reward buttons "bReward" + key, so scripts can tap one skin's controls.
    virtual void SetupUI();
    void UpdateSkinsUI();

    // The start step: SetupUI, collect the tiles, connect bBack.
    void Start() override;
    static void Describe(engine::ClassBuilder<SkinMenu>& c);
};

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
