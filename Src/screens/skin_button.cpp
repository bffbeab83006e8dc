#include "screens/skin_button.h"

#include "engine/content/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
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
    if (iLock) iLock->SetActive(true);
}

void SkinButton::UpdateUI() {
    if (!data) return;
    bool unlocked = SkinModule::IsSkinUnlocked(data->key);
    if (bSelect) bSelect->interactable = unlocked;
    if (iSelect) iSelect->color = engine::Color::white();
    if (iLock) iLock->SetActive(!unlocked);
    if (unlocked && SkinModule::GetCurrentSkinKey() == data->key) {
        if (iSelect) iSelect->color = colorActive;
        if (bSelect) bSelect->interactable = false;  // the selected skin cannot be chosen again
    }
}

void SkinButton::ApplyChoice() {
    if (!data) return;
    Skin* skin = data.get();
    SkinModule::SetSkin(skin->key);
    if (_skinMenu) _skinMenu->UpdateSkinsUI();
    if (PLAYER) PLAYER->ChangeSkin(skin->GetComponent<Character>());
}

// ---- reward tile --------------------------------------------------------------------------------------

void RSkinButton::Describe(engine::ClassBuilder<RSkinButton>& c) {
    c.Field("bReward", &RSkinButton::bReward);
    c.Field("iReward", &RSkinButton::iReward);
}

void RSkinButton::UpdateUI() {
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
            ScreenActions::AfterRewarded([self = engine::Ref<RSkinButton>(this)](bool earned) {
                if (earned && self) self->ApplyChoice();
            });
        });
}

ENGINE_REGISTER_CLASS(SkinButton);
ENGINE_REGISTER_CLASS(RSkinButton);

}  // namespace Quovar
