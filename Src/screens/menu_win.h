// MenuWin: the win screen: shows the level won and the stars it earned (the game has stored both, see
// LevelProgress), hands the layout to its power unlock panel, and goes back home (after an interstitial)
// with bNext, or with bLoseIt, which declines the power on offer. bLoseIt shows only 2 s after an offer
// appears.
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
    engine::Ref<engine::Text> tMessage;  // the cheer under the title
    // The title and its shadow. With the cheer they say whether the level was cleared or skipped.
    std::vector<engine::Ref<engine::Text>> tTitles;
    engine::Ref<engine::Text> tStarsWhy;  // in its place on a player's first timed win: what each star is for

    static inline const std::string TITLE = "win.title", MESSAGE = "win.message";
    static inline const std::string SKIPPED_TITLE = "win.skipped.title",
                                    SKIPPED_MESSAGE = "win.skipped.message";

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
    // The stars of the level just won: counted, kept in the store and lit; the words say whether it
    // was played out or skipped.
    void ShowStars();
    // Cleared or skipped, in the title and the cheer.
    void SayHowItWent(const LevelOutcome& outcome);
    // What each star is for, in the cheer's place, on the first win that was played out.
    void ExplainStarsOnce(const LevelOutcome& outcome);
    int _starsShown = 0;
};

}  // namespace Quovar
