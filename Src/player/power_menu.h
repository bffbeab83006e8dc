// PowerMenu: the power unlock panel inside the win screen. Remote buttons unlock one at a time, in the
// order of an unlock table, every third level won: after the first and second win of each group of
// three the gauge fills to a third and two thirds; after the third it fills completely and offers the
// table's current button for a rewarded advert. Taking it (or declining it on the win screen) moves
// the offer on to the next button not owned. Once every button of the table is owned the panel
// destroys itself and the win screen goes on without it.
#pragma once

#include <vector>

#include "core/a_menu.h"
#include "player/type_remote_button.h"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine

namespace Quovar {

class MenuWin;

// One entry of an unlock table.
struct PowerUnlock {
    TypeRemoteButton unlockButton = TypeRemoteButton::None;  // one button
    engine::Ref<engine::Sprite> sprite;                      // its icon on the panel
    int nbLvl = 0;                                           // carried with the table; nothing reads it

    static void DescribeStruct(std::vector<engine::FieldInfo>& f);
};

class PowerMenu : public AMenu {
    ENGINE_CLASS(PowerMenu, AMenu)

    std::vector<PowerUnlock> Unlocks;    // the table in use, in unlock order (at least one entry)
    std::vector<PowerUnlock> UnlocksAb;  // the alternative table; the one in use since Game.AbNewPower
    // The gauge: its images and those of its active descendants show the offered icon, the image of its
    // first child is the fill, its first text (own or active descendant) the percentage.
    engine::Ref<engine::GameObject> power;
    engine::Ref<engine::Button> button;  // the take-it control, shown only on an offer
    engine::Ref<engine::Text> tName;     // the offered button's name ("Black hole")
    engine::Ref<engine::Text> tWhat;     // what it does, one line ("swallows a group of robots")
    int index = 0;                       // position in Unlocks of the button on offer ("LASTINDEXPOWER")
    TypeRemoteButton all = TypeRemoteButton::None;    // union of Unlocks' buttons: owning them retires
    TypeRemoteButton allAb = TypeRemoteButton::None;  // the same for UnlocksAb

    void Display() override;  // activate, then UnlockPower
    void Hide() override;
    // Fills the gauge towards the saved level's progress; on an offer, arms the take-it control and asks
    // the win screen for its offer layout, otherwise for its plain one.
    void UnlockPower();
    // After an offer only: moves index to the next button not owned and saves it.
    void UpdateIndex();
    // The first table position whose button the player lacks; 0 when the player owns them all.
    int GetNewIndex() const;
    // The buttons of Unlocks, in order.
    std::vector<TypeRemoteButton> TableButtons() const;
    // Every image on `power` and its active descendants shows the icon of entry `index`; tName and
    // tWhat name it and say what it does.
    void setSprite();
    // "Black hole: swallows a group of robots", in the chosen language.
    static std::string Prize(TypeRemoteButton button);
    static std::string PrizeName(TypeRemoteButton button);
    static std::string PrizeWhat(TypeRemoteButton button);

    // ((level - 1) mod 3) / 3 of the saved level: 1/3 and 2/3 fill the gauge, 0 is an offer.
    static float Progress();

    void Awake() override;
    static void Describe(engine::ClassBuilder<PowerMenu>& c);

private:
    // Destroys the panel (at the end of the frame) once the saved set holds every button of `all`;
    // the caller carries on to its end.
    void RetireIfComplete();
    void Claim();
    MenuWin* WinScreen() const;
};

}  // namespace Quovar
