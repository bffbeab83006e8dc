// SkinMenu: the skin screen, opened from the home screen. At its first enable it builds one tile per
// skin of the catalogue, two per row in a container sized to fit them (355 units a row); its back
// button closes it after an interstitial.
// (SMUnlockRandom adds the random unlock.)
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

}  // namespace Quovar
