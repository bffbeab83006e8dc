/*
 * Connects one on-screen control to the player's remote: a click is raised as an event for the
 * player to act on, while Update polls the owned set and restyles the control when its state
 * changes. A locked press also shakes the control and shows a hint, whose text comes from
 * forecasting when the unlock table will offer the button. The hint line is shared, so a counter
 * common to all controls decides which delayed callback may hide it.
 */
#include "player/remote_button.h"

#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/stored_keys.h"
#include "engine/base/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "player/power_menu.h"
#include "player/remove_event.h"
#include "player/unlock_forecast.h"
#include "services/texts.h"

namespace Quovar {

void RemoteButton::Describe(engine::ClassBuilder<RemoteButton>& c) {
    c.Field("typeButton", &RemoteButton::typeButton);
    c.Field("unlockedColor", &RemoteButton::unlockedColor);
    c.Field("lockedColor", &RemoteButton::lockedColor);
    c.Field("iLock", &RemoteButton::iLock);
    c.Field("tHint", &RemoteButton::tHint);
}

void RemoteButton::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("[REMOTE] " + name() + " has a RemoteButton but no Button to click");
        return;
    }
    button->onClick.AddListener(this, [this] { Press(); });
}

void RemoteButton::Press() {
    // The press still goes to the player when locked: it gives the haptic and changes nothing.
    if (PLAYER && !PLAYER->HaveButton(typeButton)) ShowLocked();
    RemoveEvent::onPressButton.Invoke(typeButton);
}

void RemoteButton::ShowLocked() {
    engine::Transform* t = transform();
    // A second press can land in the middle of a shake. Stopping it and straightening the control
    // first keeps the new shake from starting at a tilted angle.
    engine::Tweens::Kill(t);
    t->SetLocalEulerAngles(engine::Vector3::zero());
    engine::Tweens::ShakeRotation(t, 0.35f, engine::Vector3{0, 0, 28}, 14)
        .OnComplete([shaken = engine::Ref<engine::Transform>(t)] {
            if (shaken) shaken->SetLocalEulerAngles(engine::Vector3::zero());
        });
    if (!tHint) return;
    tHint->text = UnlockHint(typeButton);
    tHint->gameObject()->SetActive(true);
    // Each showing takes a number, and only the latest may hide the line. With presses at 0 s and
    // 1 s, the callback at 1.8 s holds 1 while the counter is 2 and does nothing; the one at 2.8 s
    // hides it.
    int show = ++_hintShows;
    engine::Ref<engine::Text> hint = tHint;
    InvokeCallback(HINT_SECONDS, [hint, show] {
        if (hint && show == _hintShows) hint->gameObject()->SetActive(false);
    });
}

// Builds the hint in order of preference: the fixed text for Sound, then a forecast naming a
// level, then a general "later" text when the panel, player or save is absent or the forecast
// finds no offer.
std::string RemoteButton::UnlockHint(TypeRemoteButton button) {
    using GameUtils::Texts;
    // Sound comes with the levels that have noisy robots, long before its turn in the table.
    std::string name = PowerMenu::PrizeName(button);
    if (button == TypeRemoteButton::Sound) return Texts::Format("lock.sono", {{"name", name}});
    AMenu* win = GAME ? GAME->menuWin.get() : nullptr;
    PowerMenu* panel = win ? win->GetComponentInChildren<PowerMenu>(true) : nullptr;
    if (panel && PLAYER && DATAMANAGER) {
        // The panel swaps its tables and reads the stored index at its creation, which may not have
        // run yet: the same choices are made here.
        UnlockForecastInput in;
        // GAME needs no check here, because panel can only have been found through it.
        for (const PowerUnlock& entry : GAME->AbNewPower() ? panel->UnlocksAb : panel->Unlocks)
            in.table.push_back(entry.unlockButton);
        in.index = DATAMANAGER->SaveindexExist() ? DATAMANAGER->GetIndex() : panel->index;
        in.owned = PLAYER->currentButtonUnlock();
        in.level = DATAMANAGER->GetLevel();
        in.onBoss = GAME->map && GAME->map->IsBossLevel();
        in.winsSinceBoss = DATAMANAGER->GetInt(StoredKeys::NEXT_BOSS);
        // An empty result means no offer could be predicted for this button, and control falls
        // through to the general text.
        if (std::optional<UnlockForecast> at = ForecastOffer(in, button)) {
            const std::vector<std::pair<std::string, std::string>> args = {
                {"name", name}, {"n", std::to_string(at->afterLevel)}};
            return Texts::Format(at->afterBoss ? "lock.boss" : "lock.level", args);
        }
    }
    return Texts::Format("lock.later", {{"name", name}});
}

void RemoteButton::Update() {
    Player* p = PLAYER.get();
    if (!p) return;
    // Compared as 0 or 1 against a field that starts at -1, so the first update with a player
    // always styles the control and later ones act only on a change. Polling picks up a new button
    // however it was gained.
    int unlocked = p->HaveButton(typeButton) ? 1 : 0;
    if (unlocked == _shownUnlocked) return;
    _shownUnlocked = unlocked;
    if (auto* button = GetComponent<engine::Button>()) {
        button->normalColor = unlocked ? unlockedColor : lockedColor;
        button->ApplyTint();
    }
    if (iLock) iLock->SetActive(!unlocked);
}

ENGINE_REGISTER_CLASS(RemoteButton);

}  // namespace Quovar
