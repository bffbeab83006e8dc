#include "screens/skin_menu.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"
#include "screens/screen_actions.h"
#include "screens/skin.h"
#include "screens/skin_button.h"
#include "screens/skin_module.h"

namespace Quovar {

void SkinMenu::Describe(engine::ClassBuilder<SkinMenu>& c) {
    c.Field("bBack", &SkinMenu::bBack);
    c.Field("_content", &SkinMenu::_content);
    c.Field("_pfSkinButtonReward", &SkinMenu::_pfSkinButtonReward);
}

void SkinMenu::Start() {
    SetupUI();
    skinsBtn.clear();
    if (_content)
        for (SkinButton* tile : _content->gameObject()->GetComponentsInChildren<SkinButton>(true))
            skinsBtn.emplace_back(tile);
    if (bBack)
        bBack->onClick.AddListener(this, [self = engine::Ref<SkinMenu>(this)] {
            ScreenActions::AfterInterstitial([self] {
                if (self) self->Hide();
            });
        });
}

void SkinMenu::SetupUI() {
    SkinModule* module = SkinModule::Instance();
    if (!module) {
        engine::Log::Error("[SKINMENU] " + name() + ": the scene has no SkinModule; the screen stays empty");
        return;
    }
    if (!_content || !_pfSkinButtonReward) {
        engine::Log::Error("[SKINMENU] " + name() + " lacks its _content or its _pfSkinButtonReward");
        return;
    }
    int rows = int(std::ceil(double(module->skins.size()) / 2.0));
    float height = float(rows) * ROW_HEIGHT;
    _content->sizeDelta = {0, height};
    _content->anchoredPosition = {_content->anchoredPosition.x, -height / 2};  // the grid starts at the top
    for (auto& skin : module->skins) {
        RSkinButton* tile = engine::Instantiate(_pfSkinButtonReward.get(), _content->transform());
        if (!tile) continue;
        tile->gameObject()->SetActive(true);
        tile->SetName("bSkin" + skin->key);
        if (tile->bReward) tile->bReward->SetName("bReward" + skin->key);
        tile->SetSkin(skin.get());
    }
}

void SkinMenu::UpdateSkinsUI() {
    for (auto& tile : skinsBtn)
        if (tile) tile->UpdateUI();
}

// ---- with the random unlock -----------------------------------------------------------------------------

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
        ScreenActions::AfterRewarded([self = engine::Ref<SMUnlockRandom>(this)](bool earned) {
            if (!earned || !self || !self->_toUnlock) return;  // the drawn skin stays on offer
            Skin* skin = self->_toUnlock.get();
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

ENGINE_REGISTER_CLASS(SkinMenu);
ENGINE_REGISTER_CLASS(SMUnlockRandom);

}  // namespace Quovar
