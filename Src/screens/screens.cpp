#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "enemies/boss.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "screens/menu_game.h"
#include "screens/menu_home.h"
#include "screens/menu_lose.h"
#include "screens/menu_win.h"
#include "services/ads_manager.h"
#include "services/no_internet_manager.h"
#include "services/qv_manager.h"
#include "services/setting_manager.h"

namespace Quovar {
namespace {

GameUtils::AdsManager* Ads() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->adsManager() : nullptr;
}

// Every control that changes the state asks for an interstitial first; the change happens in its
// continuation (at once when no advert is due).
void AfterInterstitial(std::function<void()> then) {
    if (GameUtils::AdsManager* ads = Ads())
        ads->ShowInterstitial(std::move(then), -1, false);
    else
        then();
}

void SetState(Game::States s) {
    if (Game* g = QVBehaviour::GAME.get()) g->SetState(s);
}

void OnClick(engine::Ref<engine::Button>& b, const engine::Object* owner, std::function<void()> action) {
    if (b) b->onClick.AddListener(owner, std::move(action));
}

}  // namespace

void MenuGame::Describe(engine::ClassBuilder<MenuGame>& c) { c.Field("bossFillBar", &MenuGame::bossFillBar); }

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
        if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->settingManager()) qv->settingManager()->Show();
    });
    OnClick(bSkin, this, [this] {
        if (menuSkin) menuSkin->SetActive(true);
    });
}

void MenuHome::LateUpdate() {
    GameUtils::AdsManager* ads = Ads();
    if (ads && (ads->rewardedVisible || ads->interstitialVisible)) return;
    if (GameUtils::QVManager* qv = QVMANAGER.get(); qv && qv->noInternetManager()) qv->noInternetManager()->CheckInternet();
}

// ---- lose ----

void MenuLose::Describe(engine::ClassBuilder<MenuLose>& c) {
    c.Field("bRetry", &MenuLose::bRetry);
    c.Field("bSkip", &MenuLose::bSkip);
}

void MenuLose::Start() {
    OnClick(bRetry, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bSkip, this, [] {
        auto onResult = [](bool earned) {
            if (earned) SetState(Game::States::Win);
        };
        if (GameUtils::AdsManager* ads = Ads())
            ads->ShowRewarded(onResult);
        else
            onResult(false);
    });
}

// ---- win ----

void MenuWin::Describe(engine::ClassBuilder<MenuWin>& c) {
    c.Field("bNext", &MenuWin::bNext);
    c.Field("bLoseIt", &MenuWin::bLoseIt);
    c.Operation("DisplayLoseIt", &MenuWin::DisplayLoseIt);
}

void MenuWin::Awake() {
    AMenu::Awake();
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
}

void MenuWin::OnEnable() {
    // Boss cadence: the saved level has already advanced; boss levels do not count.
    Game* g = GAME.get();
    DataManager* dm = DATAMANAGER.get();
    if (!g || !dm || (g->map && g->map->boss)) return;
    int next = dm->GetInt("NextBoss") + 1;
    if (next > Game::STEP_BEFORE_BOSS) {
        dm->SetBool("BossReady", true);
        next = 0;
    }
    dm->SetInt("NextBoss", next);
}

void MenuWin::Start() {
    OnClick(bNext, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
    OnClick(bLoseIt, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
}

void MenuWin::Display() {
    AMenu::Display();
    SetClassicNext();  // the power unlock panel takes over here once it exists
}

void MenuWin::Hide() { AMenu::Hide(); }

void MenuWin::SetClassicNext() {
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
    if (bNext) bNext->gameObject()->SetActive(true);
}

void MenuWin::SetLoseItNext() {
    if (bNext) bNext->gameObject()->SetActive(false);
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
