/*
 * Extends the plain skin tile with a rewarded unlock and an endlessly moving icon, both hidden
 * once the store reports the skin unlocked.
 */
#include "screens/r_skin_button.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "screens/screen_actions.h"
#include "screens/skin.h"
#include "screens/skin_module.h"

namespace Quovar {

void RSkinButton::Describe(engine::ClassBuilder<RSkinButton>& c) {
    c.Field("bReward", &RSkinButton::bReward);
    c.Field("iReward", &RSkinButton::iReward);
}

void RSkinButton::UpdateUI() {
    // The base look comes first; the reward controls are then set from the same unlock test, so
    // lock and advert button agree.
    SkinButton::UpdateUI();
    if (!data) return;
    bool locked = !SkinModule::IsSkinUnlocked(data->key);
    if (bReward) bReward->gameObject()->SetActive(locked);
    if (iReward) iReward->gameObject()->SetActive(locked);
}

void RSkinButton::Start() {
    if (iReward) {
        engine::Transform* icon = iReward->transform();
        engine::Tweens::ShakeRotation(icon, 1, engine::Vector3{0, 0, 45}, 10, 90, true)
            .SetLoops(-1, engine::LoopType::Restart);
        engine::Tweens::PunchScale(icon, engine::Vector3{0.1f, 0.1f, 0.1f}, 1, 10, 1)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    if (bReward)
        bReward->onClick.AddListener(this, [this] {
            // The result can arrive after the tile is gone, so it holds a Ref and tests it. An
            // unearned reward changes nothing.
            ScreenActions::AfterRewarded([self = engine::Ref<RSkinButton>(this)](bool earned) {
                if (earned && self) self->ApplyChoice();
            });
        });
}

ENGINE_REGISTER_CLASS(RSkinButton);

}  // namespace Quovar
