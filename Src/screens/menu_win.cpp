#include "screens/menu_win.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/level_stars.h"
#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/power_menu.h"
#include "screens/screen_actions.h"
#include "services/localized_text.h"
#include "services/texts.h"

namespace Quovar {

// The steps every screen shares: adverts before a change of state, the change, button wiring.
using namespace ScreenActions;

void MenuWin::Describe(engine::ClassBuilder<MenuWin>& c) {
    c.Field("bNext", &MenuWin::bNext);
    c.Field("bLoseIt", &MenuWin::bLoseIt);
    c.Field("tLevel", &MenuWin::tLevel);
    c.Field("stars", &MenuWin::stars);
    c.Field("starOn", &MenuWin::starOn);
    c.Field("starOff", &MenuWin::starOff);
    c.Field("tMessage", &MenuWin::tMessage).Required();
    c.Field("tTitles", &MenuWin::tTitles).Required();
    c.Field("tStarsWhy", &MenuWin::tStarsWhy);
    c.Operation("DisplayLoseIt", &MenuWin::DisplayLoseIt);
}

void MenuWin::Awake() {
    AMenu::Awake();
    powerMenu = GetComponentInChildren<PowerMenu>(true);
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
}

void MenuWin::OnEnable() {
    if (tLevel) tLevel->text = ScreenActions::LevelLabel(true);
    ShowStars();
}

void MenuWin::ShowStars() {
    Game* g = GAME.get();
    if (!g || !g->map) return;
    LevelOutcome outcome = LevelStars::Outcome(*g->map);
    // Earned and stored when the game entered Win (LevelProgress).
    _starsShown = g->wonStars();
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = int(i) < _starsShown ? starOn : starOff;
    SayHowItWent(outcome);
    ExplainStarsOnce(outcome);
}

void MenuWin::SayHowItWent(const LevelOutcome& outcome) {
    auto say = [](engine::Text* text, const std::string& key) {
        if (!text) return;
        // The key stays with the text, so a change of language keeps what it says.
        if (auto* localized = text->GetComponent<GameUtils::LocalizedText>()) {
            localized->key = key;
            localized->Refresh();
        } else {
            text->text = GameUtils::Texts::Get(key);
        }
    };
    for (auto& title : tTitles)
        say(title.get(), outcome.skipped ? SKIPPED_TITLE : TITLE);
    say(tMessage.get(), outcome.skipped ? SKIPPED_MESSAGE : MESSAGE);
}

void MenuWin::ExplainStarsOnce(const LevelOutcome& outcome) {
    DataManager* dm = DATAMANAGER.get();
    const bool explain =
        dm && tStarsWhy && !outcome.skipped && outcome.timed && !dm->GetBool(StoredKeys::STARS_EXPLAINED);
    if (tStarsWhy) tStarsWhy->gameObject()->SetActive(explain);
    if (tMessage) tMessage->gameObject()->SetActive(!explain);
    if (!explain) return;
    auto seconds = [](float s) { return std::to_string(int(std::lround(s))); };
    tStarsWhy->text =
        GameUtils::Texts::Format("win.starsWhy", {{"par", seconds(LevelStars::ParSeconds(outcome))},
                                                  {"fast", seconds(LevelStars::ThreeStarSeconds(outcome))}});
    dm->SetBool(StoredKeys::STARS_EXPLAINED, true);
}

void MenuWin::Start() {
    OnClick(bNext, this, [] { AfterInterstitial([] { SetState(Game::States::Home); }); });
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
    if (powerMenu) powerMenu->Hide();
}

void MenuWin::SetClassicNext() {
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
    if (bNext) bNext->gameObject()->SetActive(true);
}

void MenuWin::SetLoseItNext() {
    if (bNext) bNext->gameObject()->SetActive(false);
    // Still shown from the last offer (a boss win offers the same power again): not tappable at once.
    if (bLoseIt) bLoseIt->gameObject()->SetActive(false);
    Invoke("DisplayLoseIt", 2);
}

void MenuWin::DisplayLoseIt() {
    if (bLoseIt) bLoseIt->gameObject()->SetActive(true);
}

ENGINE_REGISTER_CLASS(MenuWin);

}  // namespace Quovar
