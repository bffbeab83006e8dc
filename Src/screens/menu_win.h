// MenuWin: the win screen: counts normal wins towards the next boss level each time it shows, hands the
// layout to its power unlock panel, and goes back home (after an interstitial) with bNext, or with
// bLoseIt, which declines the power on offer. bLoseIt shows only 2 s after an offer appears.
#pragma once

#include "core/a_menu.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Quovar {

class PowerMenu;
struct LevelOutcome;

class MenuWin : public AMenu {
    ENGINE_CLASS(MenuWin, AMenu)

    engine::Ref<engine::Button> bNext;
    engine::Ref<engine::Button> bLoseIt;
    engine::Ref<PowerMenu> powerMenu;               // found at creation; null once the panel has retired
    engine::Ref<engine::Text> tLevel;               // the level won
    std::vector<engine::Ref<engine::Image>> stars;  // lit one per star earned, in order
    engine::Color starOn = engine::Color::white();
    engine::Color starOff{0.25f, 0.27f, 0.35f, 0.6f};
    engine::Ref<engine::Text> tMessage;   // the cheer under the title
    engine::Ref<engine::Text> tStarsWhy;  // in its place on a player's first timed win: what each star is for

    // The store key that says the stars have been explained once.
    static inline const std::string STARS_EXPLAINED = "STARS_EXPLAINED";

    int starsShown() const { return _starsShown; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Display() override;
    void Hide() override;
    // Plain layout: bNext shown, bLoseIt hidden.
    void SetClassicNext();
    // Offer layout: bNext and bLoseIt hidden, DisplayLoseIt due in 2 s of game time.
    void SetLoseItNext();
    void DisplayLoseIt();

    static void Describe(engine::ClassBuilder<MenuWin>& c);

private:
    // The stars of the level just won: counted, kept in the store and lit.
    void ShowStars();
    // What each star is for, in the cheer's place, on the first win that was played out.
    void ExplainStarsOnce(const LevelOutcome& outcome);
    int _starsShown = 0;
};

}  // namespace Quovar
