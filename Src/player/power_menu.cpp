/*
 * Runs the unlock panel on a three-level cycle, where Progress, computed from the saved level,
 * decides between a partly filled gauge and an offer. Awake chooses the table and restores the
 * saved index, and Display redraws everything through UnlockPower. On an offer the take-it control
 * leads to Claim, which gives the button to the player, returns to the home state and moves the
 * index on. The index is valid only for the table in use, and the panel removes itself once the
 * saved buttons cover that whole table.
 */
#include "player/power_menu.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/game.h"
#include "engine/base/log.h"
#include "engine/content/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/instantiate.h"
#include "player/player.h"
#include "player/unlock_forecast.h"
#include "screens/menu_win.h"
#include "screens/screen_actions.h"
#include "services/texts.h"

namespace Quovar {

void PowerUnlock::DescribeStruct(std::vector<engine::FieldInfo>& f) {
    engine::StructField(f, "unlockButton", &PowerUnlock::unlockButton);
    engine::StructField(f, "sprite", &PowerUnlock::sprite);
    engine::StructField(f, "nbLvl", &PowerUnlock::nbLvl);
}

void PowerMenu::Describe(engine::ClassBuilder<PowerMenu>& c) {
    c.Field("Unlocks", &PowerMenu::Unlocks);
    c.Field("UnlocksAb", &PowerMenu::UnlocksAb);
    c.Field("power", &PowerMenu::power);
    c.Field("button", &PowerMenu::button);
    c.Field("tName", &PowerMenu::tName);
    c.Field("tWhat", &PowerMenu::tWhat);
    c.Field("index", &PowerMenu::index);
    c.Field("all", &PowerMenu::all);
    c.Field("allAb", &PowerMenu::allAb);
}

float PowerMenu::Progress() {
    int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    // In C++ the remainder of a negative number is negative, hence the second step: level 0 gives
    // -1, then 2. Normally level 2 gives 1, level 3 gives 2 and level 4 gives 0, an offer.
    int step = ((level - 1) % 3 + 3) % 3;  // a level below 1 (a damaged save) still gives 0..2
    return float(step) / 3.0f;
}

void PowerMenu::Awake() {
    AMenu::Awake();
    // The table and its union are swapped together and before anything reads them, since the
    // completeness check and the index range below depend on the pair matching.
    if (GAME && GAME->AbNewPower()) {
        Unlocks = UnlocksAb;
        all = allAb;
    }
    if (Unlocks.empty()) {
        engine::Log::Error("[POWERMENU] " + name() + " has an empty unlock table: the panel removes itself");
        engine::Destroy(gameObject());
        // Even index 0 would be out of range in an empty table, so nothing further is set up.
        return;
    }
    RetireIfComplete();
    if (DATAMANAGER && DATAMANAGER->SaveindexExist()) index = DATAMANAGER->GetIndex();
    if (index < 0 || index >= int(Unlocks.size())) {
        // A table shortened since the index was saved: start again from its first entry.
        engine::Log::Error("[POWERMENU] the power index " + std::to_string(index) +
                           " is outside the unlock table (" + std::to_string(Unlocks.size()) +
                           " entries): using 0");
        index = 0;
    }
}

void PowerMenu::Display() {
    AMenu::Display();
    UnlockPower();
}

void PowerMenu::Hide() {
    AMenu::Hide();
}

// Judges by the saved set and not by the player's current one, so a run with every button unlocked
// does not remove the panel. With no saved buttons it stays.
void PowerMenu::RetireIfComplete() {
    DataManager* dm = DATAMANAGER.get();
    if (!dm || !dm->SaveButtonExist()) return;
    std::optional<TypeRemoteButton> owned = dm->GetButton();
    if (owned && HasFlag(*owned, all)) engine::Destroy(gameObject());
}

MenuWin* PowerMenu::WinScreen() const {
    return GetComponentInParent<MenuWin>();
}

void PowerMenu::UnlockPower() {
    RetireIfComplete();
    engine::Image* gauge = nullptr;
    if (power && power->transform()->childCount() > 0)
        gauge = power->transform()->GetChild(0)->GetComponent<engine::Image>();
    // Empties the gauge first so that each display fills it from zero.
    if (gauge) gauge->fillAmount = 0;
    setSprite();

    float p = Progress();
    float percentage = 0;
    auto fillTo = [gauge](float end) {
        if (!gauge) return;
        // Stops an earlier fill, so that two tweens never drive fillAmount at once.
        engine::Tweens::Kill(gauge);
        engine::Tweens::To(gauge, &engine::Image::fillAmount, end, 1);
    };
    // An exact comparison is fine here: step 0 divided by 3 is exactly 0.
    if (p != 0) {
        if (button) button->gameObject()->SetActive(false);
        if (MenuWin* win = WinScreen()) win->SetClassicNext();
        fillTo(p);
        percentage = p * 100;
    } else {
        fillTo(1);
        if (button) button->gameObject()->SetActive(true);
        if (MenuWin* win = WinScreen()) win->SetLoseItNext();
        if (button) {
            // The panel can be displayed more than once; without clearing, listeners would pile up
            // and one click would claim several times.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, [this] { Claim(); });
        }
        percentage = 100;
    }
    // The thirds are rounded to whole numbers, so the text reads 33%, 67% or, on an offer, 100%.
    if (engine::Text* text = power ? power->GetComponentInChildren<engine::Text>() : nullptr)
        text->text = std::to_string(int(std::nearbyint(percentage))) + "%";  // halves go to the even side
}

void PowerMenu::Claim() {
    // The answer comes through a callback, by which time the panel may be gone, so it holds a
    // checked reference instead of this.
    ScreenActions::AfterRewarded([self = engine::Ref<PowerMenu>(this)](bool granted) {
        if (!granted || !self) return;  // the offer stays; the button can be pressed again
        // The button must be added before UpdateIndex runs, because that picks the next offer from
        // what the player owns.
        if (self->index >= 0 && self->index < int(self->Unlocks.size()) && PLAYER)
            PLAYER->AddButton(self->Unlocks[size_t(self->index)].unlockButton);
        // The reward is given, so further clicks must not claim it again.
        if (self->button) self->button->onClick.RemoveAllListeners();
        ScreenActions::SetState(Game::States::Home);
        // Checked a second time because the change of state above may have destroyed the panel.
        if (self) self->UpdateIndex();
    });
}

void PowerMenu::UpdateIndex() {
    if (Progress() != 0) return;  // the index moves only on an offer
    RetireIfComplete();
    if (Unlocks.empty()) return;
    // The search starts from the current index and sees the player's set in play; without a player
    // nothing counts as owned.
    index = NextOfferIndex(TableButtons(), index,
                           PLAYER ? PLAYER->currentButtonUnlock() : TypeRemoteButton::None);
    if (DATAMANAGER) DATAMANAGER->SetIndex(index);
}

std::vector<TypeRemoteButton> PowerMenu::TableButtons() const {
    std::vector<TypeRemoteButton> buttons;
    for (const PowerUnlock& entry : Unlocks)
        buttons.push_back(entry.unlockButton);
    return buttons;
}

// A result of 0 is ambiguous: either the first entry is still missing or all are owned. Without a
// player the first entry counts as missing.
int PowerMenu::GetNewIndex() const {
    for (size_t i = 0; i < Unlocks.size(); ++i)
        if (!PLAYER || !PLAYER->HaveButton(Unlocks[i].unlockButton)) return int(i);
    return 0;
}

void PowerMenu::setSprite() {
    // An index outside the table leaves the icons and texts as they were.
    if (!power || index < 0 || index >= int(Unlocks.size())) return;
    engine::Sprite* icon = Unlocks[size_t(index)].sprite.get();
    for (engine::Image* image : power->GetComponentsInChildren<engine::Image>())
        image->sprite = icon;
    TypeRemoteButton offered = Unlocks[size_t(index)].unlockButton;
    if (tName) tName->text = PrizeName(offered);
    if (tWhat) tWhat->text = PrizeWhat(offered);
}

// The text key is built from ToString(button), so changing that string means renaming the keys of
// both the name and the description.
std::string PowerMenu::PrizeName(TypeRemoteButton button) {
    return GameUtils::Texts::Get("button." + ToString(button) + ".name");
}

std::string PowerMenu::PrizeWhat(TypeRemoteButton button) {
    return GameUtils::Texts::Get("button." + ToString(button) + ".what");
}

std::string PowerMenu::Prize(TypeRemoteButton button) {
    return GameUtils::Texts::Format("power.prize",
                                    {{"name", PrizeName(button)}, {"what", PrizeWhat(button)}});
}

ENGINE_REGISTER_CLASS(PowerMenu);

}  // namespace Quovar
