/*
 * Drives the in-game, home, lose and win screens: Start connects their buttons, and all but home
 * write a level label on enable. Buttons that lead to Home or Playing ask for an interstitial
 * first, while a skip needs an earned reward. The stored NextBoss value links two screens: the win
 * screen raises it after a normal win, and the in-game screen turns it into lit marks. The win
 * screen leaves its layout to the power panel, and one layout brings in a button after a delay
 * that Hide has to cancel.
 */
#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "enemies/boss.h"
#include "enemies/boss_step.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/world/instantiate.h"
#include "player/power_menu.h"
#include "screens/level_stars.h"
#include "screens/menu_game.h"
#include "screens/menu_home.h"
#include "screens/menu_lose.h"
#include "screens/menu_win.h"
#include "screens/screen_actions.h"
#include "services/ads_manager.h"
#include "services/no_internet_manager.h"
#include "services/qv_manager.h"
#include "services/setting_manager.h"

namespace Quovar {
namespace {

using ScreenActions::Ads;
using ScreenActions::AfterInterstitial;
using ScreenActions::SetState;

// Skipping a level: a rewarded advert, and a win only when the reward was earned.
void SkipWithRewardedAdvert() {
    // An unearned reward leaves the game state as it was. The skip is recorded before the change
    // to Win, so a star count set off by that change already finds it.
    ScreenActions::AfterRewarded([](bool earned) {
        if (!earned) return;
        LevelStars::Skipped();
        SetState(Game::States::Win);
    });
}

void OnClick(engine::Ref<engine::Button>& b, const engine::Object* owner, std::function<void()> action) {
    if (b) b->onClick.AddListener(owner, std::move(action));
}

}  // namespace

// ---- in game ----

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
    SetStepsPrevision();
    OnClick(bBack, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bSkip, this, [] { SkipWithRewardedAdvert(); });
    OnEnable();  // the first display ran before the marks existed: apply the forecast to them now
}

void MenuGame::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel();
    Game* g = GAME.get();
    // Outside Playing the level is not reported as started. Start calls OnEnable again, so on the
    // first display Started can be reached twice for the same map.
    if (g && g->map && g->state() == Game::States::Playing) LevelStars::Started(g->map.get());
    if (g && g->map && g->map->boss)
        ActivateBoss();
    else
        DeactivateBoss();
}

void MenuGame::ActivateBoss() {
    // Refilled each time the screen is enabled on a map with a boss, and once more from Start.
    if (bossFillBar) bossFillBar->fillAmount = 1;
    if (UIBoss) UIBoss->SetActive(true);
    Game* g = GAME.get();
    if (bossIcon && g && g->map && g->map->boss) bossIcon->sprite = g->map->boss->bossIconSprite;
    if (UIBossPrevision) UIBossPrevision->SetActive(false);
}

void MenuGame::DeactivateBoss() {
    if (UIBoss) UIBoss->SetActive(false);
    if (UIBossPrevision) UIBossPrevision->SetActive(true);
    if (bossIconPrevision && RESOURCESMANAGER) bossIconPrevision->sprite = RESOURCESMANAGER->GetBossIcon();
    // Normal wins counted since the last boss became due. Without a data manager it is 0, which
    // lights no mark and enlarges the first.
    int won = DATAMANAGER ? DATAMANAGER->GetInt("NextBoss", 0) : 0;
    SetPrevision(won);
    MarkCurrent(won);
}

// Runs once, from Start, because each call would add another full set of marks. Without the
// container or the template there are no marks, and the two methods below find nothing to change.
void MenuGame::SetStepsPrevision() {
    if (!bossSteps || !bossStepPrefab) return;
    for (int i = 0; i < Game::STEP_BEFORE_BOSS; ++i) {
        BossStep* mark = engine::Instantiate(bossStepPrefab.get(), bossSteps.get());
        if (!mark) continue;
        engine::Transform* t = mark->transform();
        t->SetAsLastSibling();
        // Moves the new mark in front of the child that was last before it, so that child stays at
        // the end. With one child X already there, the order goes from X to m1 X, then m1 m2 X,
        // and the marks take indexes 0, 1 and so on.
        t->SetSiblingIndex(t->GetSiblingIndex() - 1);
    }
}

void MenuGame::SetPrevision(int BossStepValue) {
    if (!bossSteps) return;
    for (BossStep* mark : bossSteps->GetComponentsInChildren<BossStep>()) {
        // With a value of 2, indexes 0 and 1 are on and the rest off; with 0 all are off. This
        // relies on the marks being the first children of the container.
        if (mark->transform()->GetSiblingIndex() > BossStepValue - 1)
            mark->StepOff();
        else
            mark->StepOn();
    }
}

void MenuGame::MarkCurrent(int BossStepValue) {
    if (!bossSteps) return;
    for (BossStep* mark : bossSteps->GetComponentsInChildren<BossStep>()) {
        // The enlarged mark is the one just after the lit ones: with 2 wins, index 2. The others
        // are set back to 1, which clears the enlargement left by an earlier count.
        float scale = mark->transform()->GetSiblingIndex() == BossStepValue ? CURRENT_MARK_SCALE : 1.0f;
        mark->transform()->SetLocalScale(engine::Vector3::one() * scale);
    }
}

// ---- home ----

void MenuHome::Describe(engine::ClassBuilder<MenuHome>& c) {
    c.Field("bPlay", &MenuHome::bPlay);
    c.Field("bSetting", &MenuHome::bSetting);
    c.Field("bSkin", &MenuHome::bSkin);
    c.Field("menuSkin", &MenuHome::menuSkin);
}

void MenuHome::Start() {
    OnClick(bPlay, this, [] { AfterInterstitial([] { SetState(Game::States::Playing); }); });
    OnClick(bSetting, this, [] {
        if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->settingManager())
            qv->settingManager()->Show();
    });
    OnClick(bSkin, this, [this] {
        if (menuSkin) menuSkin->SetActive(true);
    });
}

void MenuHome::LateUpdate() {
    GameUtils::AdsManager* ads = Ads();
    // The connection check waits until neither kind of advert is visible.
    if (ads && (ads->rewardedVisible || ads->interstitialVisible)) return;
    if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->noInternetManager())
        qv->noInternetManager()->CheckInternet();
}

// ---- lose ----

void MenuLose::Describe(engine::ClassBuilder<MenuLose>& c) {
    c.Field("bRetry", &MenuLose::bRetry);
    c.Field("bSkip", &MenuLose::bSkip);
    c.Field("tLevel", &MenuLose::tLevel);
}

void MenuLose::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel();
}

void MenuLose::Start() {
    OnClick(bRetry, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bSkip, this, [] { SkipWithRewardedAdvert(); });
}

// ---- win ----

void MenuWin::Describe(engine::ClassBuilder<MenuWin>& c) {
    c.Field("bNext", &MenuWin::bNext);
    c.Field("bLoseIt", &MenuWin::bLoseIt);
    c.Field("tLevel", &MenuWin::tLevel);
    c.Field("stars", &MenuWin::stars);
    c.Field("starOn", &MenuWin::starOn);
    c.Field("starOff", &MenuWin::starOff);
    // Invoke and CancelInvoke below name this method by the same string, so the spellings must
    // stay equal.
    c.Operation("DisplayLoseIt", &MenuWin::DisplayLoseIt);
}

void MenuWin::Awake() {
    AMenu::Awake();
    powerMenu = GetComponentInChildren<PowerMenu>(true);
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
}

void MenuWin::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel(true);
    // Called before the boss count so that the early return below, taken on boss levels, cannot
    // leave the stars out.
    ShowStars();
    // Boss cadence: the saved level has already advanced; boss levels do not count.
    Game* g = GAME.get();
    DataManager* dm = DATAMANAGER.get();
    if (!g || !dm || (g->map && g->map->IsBossLevel())) return;
    // Each enable counts as one win, so the screen must be enabled once per win. With S for
    // STEP_BEFORE_BOSS, a stored S - 1 becomes S and is kept; the next normal win makes S + 1,
    // which sets BossReady and stores 0. A boss is therefore due after S + 1 normal wins.
    int next = dm->GetInt("NextBoss") + 1;
    if (next > Game::STEP_BEFORE_BOSS) {
        dm->SetBool("BossReady", true);
        next = 0;
    }
    dm->SetInt("NextBoss", next);
}

void MenuWin::ShowStars() {
    Game* g = GAME.get();
    DataManager* dm = DATAMANAGER.get();
    // Without a map the star colours and _starsShown keep their earlier values, and nothing is
    // stored.
    if (!g || !g->map) return;
    LevelOutcome outcome = LevelStars::Outcome(*g->map);
    _starsShown = LevelStars::StarsFor(outcome);
    // The saved level has already moved past a won normal level; a boss win has raised the boss count.
    int number = !dm ? 0 : outcome.boss ? dm->GetInt("LevelBoss") : dm->GetLevel() - 1;
    // For a normal win with the saved level at 8 the key is built from 7. Without a data manager
    // the number is 0.
    LevelStars::Keep(LevelStars::StoreKey(number, outcome.boss), _starsShown);
    // With 2 stars earned, images 0 and 1 get starOn and later ones starOff; empty slots are
    // skipped but still use up an index.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = int(i) < _starsShown ? starOn : starOff;
}

void MenuWin::Start() {
    OnClick(bNext, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    // The advert can outlast this screen, so the continuation holds a Ref and tests it before
    // touching the panel. The change to Home does not depend on it.
    OnClick(bLoseIt, this, [self = engine::Ref<MenuWin>(this)] {
        AfterInterstitial([self] {
            SetState(Game::States::Home);
            // The declined power is passed over: the next one becomes the goal.
            if (self && self->powerMenu) self->powerMenu->UpdateIndex();
        });
    });
}

void MenuWin::Display() {
    AMenu::Display();
    // The panel chooses the layout (plain or offer); without it the plain one.
    if (powerMenu)
        powerMenu->Display();
    else
        SetClassicNext();
}

void MenuWin::Hide() {
    AMenu::Hide();
    // A lose-it button still due from this display must not show up at the start of the next one.
    CancelInvoke("DisplayLoseIt");
    // The panel is hidden along with the screen, matching the Display call that showed it.
    if (powerMenu) powerMenu->Hide();
}

void MenuWin::SetClassicNext() {
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
    if (bNext) bNext->gameObject()->SetActive(true);
}

// Until the delay ends neither button is visible. Hiding the screen within those 2 s cancels the
// call, and the next Display sets the layout afresh.
void MenuWin::SetLoseItNext() {
    if (bNext) bNext->gameObject()->SetActive(false);
    // Still shown from the last offer (a boss win offers the same power again): not tappable at once.
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
    Invoke("DisplayLoseIt", 2);
}

void MenuWin::DisplayLoseIt() {
    if (bLoseIt) bLoseIt->gameObject()->SetActive(true);
}

ENGINE_REGISTER_CLASS(MenuHome);
ENGINE_REGISTER_CLASS(MenuGame);
ENGINE_REGISTER_CLASS(MenuLose);
ENGINE_REGISTER_CLASS(MenuWin);

}  // namespace Quovar
