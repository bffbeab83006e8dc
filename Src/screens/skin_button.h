// SkinButton: one tile of the skin screen: the skin's picture, a lock while it is locked, and a
// highlight (colorActive) on the selected skin, whose tile cannot be pressed again. Pressing an
// unlocked tile selects its skin and puts it on the character.
// (RSkinButton adds the rewarded unlock.)
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace Quovar {

class Skin;
class SkinMenu;

class SkinButton : public QVBehaviour {
    ENGINE_CLASS(SkinButton, QVBehaviour)

    engine::Ref<engine::Button> bSelect;
    engine::Ref<engine::Image> iSelect;  // background: white, colorActive on the selected skin
    engine::Ref<engine::Image> iSkin;
    engine::Ref<engine::GameObject> iLock;  // shown while the skin is locked
    engine::Color colorActive = engine::Color::white();
    engine::Ref<Skin> data;           // set by SetSkin
    engine::Ref<SkinMenu> _skinMenu;  // the screen holding the tile, found at creation

    // Shows `skin` on the tile: SetupUI, then UpdateUI.
    void SetSkin(Skin* skin);
    virtual void SetupUI();
    // The look for the current store: lock, interactable, highlight.
    virtual void UpdateUI();

    void Awake() override;
    static void Describe(engine::ClassBuilder<SkinButton>& c);

protected:
    // Store the choice, refresh every tile, dress the character.
    void ApplyChoice();
};

}  // namespace Quovar
