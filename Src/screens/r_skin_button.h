// RSkinButton: a skin tile with a rewarded-advert button on locked tiles: watching the advert unlocks
// and selects the skin.
#pragma once

#include "screens/skin_button.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Quovar {

class RSkinButton : public SkinButton {
    ENGINE_CLASS(RSkinButton, SkinButton)

    engine::Ref<engine::Button> bReward;
    engine::Ref<engine::RectTransform> iReward;  // the advert icon, shaken and punched without end

    void UpdateUI() override;  // the base look; bReward and iReward only while locked

    void Start() override;
    static void Describe(engine::ClassBuilder<RSkinButton>& c);
};

}  // namespace Quovar
