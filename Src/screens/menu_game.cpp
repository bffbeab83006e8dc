/*
 * Runs the in-game screen and switches it between the boss display and the forecast of the next
 * boss. Start builds the row of marks once, and OnEnable picks the display for the current map and
 * starts the star clock. A mark carries no number: its place among its siblings is compared with
 * the stored count of wins, so the order of the children under bossSteps decides which marks are
 * lit and which one is enlarged.
 */
#include "screens/menu_game.h"

#include "core/data_manager.h"
#include "core/game.h"
#include "core/level_stars.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/stored_keys.h"
#include "enemies/boss.h"
#include "enemies/boss_step.h"
#include "engine/content/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/instantiate.h"
#include "screens/screen_actions.h"

namespace Quovar {

// The steps every screen shares: adverts before a change of state, the change, button wiring.
using namespace ScreenActions;

void MenuGame::Describe(engine::ClassBuilder<MenuGame>& c) {
    c.Field("bBack", &MenuGame::bBack);
    c.Field("bSkip", &MenuGame::bSkip);
    c.Field("UIBoss", &MenuGame::UIBoss);
    c.Field("UIBossPrevision", &MenuGame::UIBossPrevision);
    c.Field("bossFillBar", &MenuGame::bossFillBar);
    c.Field("bossIcon", &MenuGame::bossIcon);
    c.Field("bossIconPrevision", &MenuGame::bossIconPrevision);
    c.Field("bossSteps", &MenuGame::bossSteps);
    c.Field("bossStepPrefab", &MenuGame::bossStepPrefab);
    c.Field("button", &MenuGame::button);
    c.Field("buttonAb", &MenuGame::buttonAb);
    c.Field("tLevel", &MenuGame::tLevel);
}

void MenuGame::Awake() {
    AMenu::Awake();
    if (button) button->SetActive(false);
    if (buttonAb) buttonAb->SetActive(true);
}

void MenuGame::Start() {
    // Adds a full set of marks on each call, so it belongs here and not in OnEnable, which runs
    // again whenever the screen is enabled.
    SetStepsPrevision();
    OnClick(bBack, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bSkip, this, [] { SkipWithRewardedAdvert(); });
    OnEnable();  // the first display ran before the marks existed: apply the forecast to them now
}

void MenuGame::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel();
    Game* g = GAME.get();
    // Restarts the clock and clears the skip mark. On the first display this happens twice, as
    // Start calls OnEnable again, and the later time counts.
    if (g && g->map && g->state() == Game::States::Playing) LevelStars::Started(g->map.get());
    if (g && g->map && g->map->boss)
        ActivateBoss();
    else
        DeactivateBoss();
}

void MenuGame::ActivateBoss() {
    if (bossFillBar) bossFillBar->fillAmount = 1;
    if (UIBoss) UIBoss->SetActive(true);
    Game* g = GAME.get();
    if (bossIcon && g && g->map && g->map->boss) bossIcon->sprite = g->map->boss->bossIconSprite;
    if (UIBossPrevision) UIBossPrevision->SetActive(false);
}

void MenuGame::DeactivateBoss() {
    if (UIBoss) UIBoss->SetActive(false);
    if (UIBossPrevision) UIBossPrevision->SetActive(true);
    // A map without a boss has no icon to lend, so the forecast asks the resources manager for it.
    if (bossIconPrevision && RESOURCESMANAGER) bossIconPrevision->sprite = RESOURCESMANAGER->GetBossIcon();
    // Without a data manager the count is 0: no mark is lit and the first one is enlarged.
    int won = DATAMANAGER ? DATAMANAGER->GetInt(StoredKeys::NEXT_BOSS, 0) : 0;
    SetPrevision(won);
    MarkCurrent(won);
}

void MenuGame::SetStepsPrevision() {
    if (!bossSteps || !bossStepPrefab) return;
    for (int i = 0; i < Game::STEP_BEFORE_BOSS; ++i) {
        BossStep* mark = engine::Instantiate(bossStepPrefab.get(), bossSteps.get());
        if (!mark) continue;
        engine::Transform* t = mark->transform();
        // Puts each new mark just before the child that was last. If the row starts with one other
        // child X, the first mark goes from index 1 to 0 and the second from 2 to 1, giving mark,
        // mark, X. The marks thus keep indices 0, 1, 2 and so on in order of creation, which
        // SetPrevision and MarkCurrent rely on.
        t->SetAsLastSibling();
        t->SetSiblingIndex(t->GetSiblingIndex() - 1);
    }
}

void MenuGame::SetPrevision(int BossStepValue) {
    if (!bossSteps) return;
    for (BossStep* mark : bossSteps->GetComponentsInChildren<BossStep>()) {
        // With a value of 3, indices 0 to 2 are lit and those from 3 on are off.
        if (mark->transform()->GetSiblingIndex() > BossStepValue - 1)
            mark->StepOff();
        else
            mark->StepOn();
    }
}

void MenuGame::MarkCurrent(int BossStepValue) {
    if (!bossSteps) return;
    for (BossStep* mark : bossSteps->GetComponentsInChildren<BossStep>()) {
        // Index equal to the count is the first unlit mark: after 3 wins, index 3. The others are
        // set back to 1, so a mark enlarged for an earlier level does not stay large.
        float scale = mark->transform()->GetSiblingIndex() == BossStepValue ? CURRENT_MARK_SCALE : 1.0f;
        mark->transform()->SetLocalScale(engine::Vector3::one() * scale);
    }
}

ENGINE_REGISTER_CLASS(MenuGame);

}  // namespace Quovar
