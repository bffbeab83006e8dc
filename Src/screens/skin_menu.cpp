/*
 * Fills the skin screen with tiles from the catalogue and keeps a list of them, so that one choice
 * can refresh them all. Start has to build the tiles before it collects them.
 */
#include "screens/skin_menu.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/instantiate.h"
#include "screens/r_skin_button.h"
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
    // The list is rebuilt from the container's children, so tiles are found by their place in the
    // scene and not by who made them.
    skinsBtn.clear();
    if (_content)
        for (SkinButton* tile : _content->gameObject()->GetComponentsInChildren<SkinButton>(true))
            skinsBtn.emplace_back(tile);
    if (bBack)
        bBack->onClick.AddListener(this, [self = engine::Ref<SkinMenu>(this)] {
            // The screen may be gone when the advert ends, hence the Ref and its test.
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
    // Dividing as double and rounding up keeps a row for an odd last skin: 5 skins give 2.5, so 3
    // rows, a height of 1065 and a y position of -532.5. Integer division would give 2 rows.
    int rows = int(std::ceil(double(module->skins.size()) / 2.0));
    float height = float(rows) * ROW_HEIGHT;
    _content->sizeDelta = {0, height};
    _content->anchoredPosition = {_content->anchoredPosition.x, -height / 2};  // the grid starts at the top
    for (auto& skin : module->skins) {
        RSkinButton* tile = engine::Instantiate(_pfSkinButtonReward.get(), _content->transform());
        if (!tile) continue;
        // Makes the copy active even if the template is kept inactive.
        tile->gameObject()->SetActive(true);
        tile->SetName("bSkin" + skin->key);
        if (tile->bReward) tile->bReward->SetName("bReward" + skin->key);
        tile->SetSkin(skin.get());
    }
}

// Covers the tiles collected in Start; before that the list is empty and nothing happens.
void SkinMenu::UpdateSkinsUI() {
    for (auto& tile : skinsBtn)
        if (tile) tile->UpdateUI();
}

ENGINE_REGISTER_CLASS(SkinMenu);

}  // namespace Quovar
