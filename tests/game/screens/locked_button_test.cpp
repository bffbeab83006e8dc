/*
 * Presses remote buttons the player does not own and checks that the game stays as it was while
 * the button answers with a lock, a shake and a hint. A text snapshot of the player and the
 * robots, taken before and after the press, stands for the game's state. The hint tests compare
 * exact wording, with the level numbers taken from the fixed table or, once an offer was declined,
 * from the shifted offers.
 */
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "player/remote_button.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::Player;
using Quovar::RemoteButton;
using Quovar::TypeRemoteButton;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

class LockedButtonTest : public testing_support::MainSceneFixture {
protected:
    // Searches inactive objects too, so a button on a hidden part of the remote is still found;
    // null if the player has none of that type.
    RemoteButton* Pad(TypeRemoteButton b) {
        for (RemoteButton* r : player()->GetComponentsInChildren<RemoteButton>(true))
            if (r->typeButton == b) return r;
        return nullptr;
    }
    // What a press could change: each robot's hostility, size and life, the charges, the owned set,
    // the objects under the map (the robots walk on, so their places are left out).
    std::string Snapshot() {
        // The child count catches an object that a press would spawn under the map, even if no
        // robot has been touched yet.
        std::string s = std::to_string(player()->powerLimit()) + " " +
                        std::to_string(int(player()->currentButtonUnlock())) + " " +
                        std::to_string(game->map->transform()->childCount());
        for (Quovar::Enemy* e : game->map->GetComponentsInChildren<Quovar::Enemy>()) {
            s += " " + e->name() + (e->isEnemy ? "+" : "-") + std::to_string(e->transform()->localScale().x) +
                 "/" + std::to_string(e->hp);
        }
        return s;
    }
};

TEST_F(LockedButtonTest, EveryButtonNotOwnedWearsTheLockAndOwnedOnesDoNot) {
    Frames(2);
    for (RemoteButton* r : player()->GetComponentsInChildren<RemoteButton>(true)) {
        SCOPED_TRACE(r->name());
        ASSERT_TRUE(r->iLock);
        // activeSelf looks at the lock's own switch, so the check also holds for buttons whose
        // parent is hidden.
        EXPECT_EQ(r->iLock->activeSelf(), !player()->HaveButton(r->typeButton));
    }
    // One owned and one locked button are named outright, so the loop above cannot pass merely
    // because all buttons are in the same state.
    EXPECT_FALSE(Pad(TypeRemoteButton::Power)->iLock->activeSelf());
    EXPECT_TRUE(Pad(TypeRemoteButton::Three)->iLock->activeSelf());
    player()->AddButton(TypeRemoteButton::Three);
    Frames(1);
    EXPECT_FALSE(Pad(TypeRemoteButton::Three)->iLock->activeSelf());
}

TEST_F(LockedButtonTest, ALockedPressChangesNothingShakesTheButtonAndShowsHowItUnlocks) {
    AdsManager::mode = AdsMode::None;
    Tap("bPlay");
    Frames(200);  // landed on the first step
    ASSERT_EQ(game->state(), Game::States::Playing);
    Quovar::Enemy* robot = game->map->GetComponentInChildren<Quovar::Enemy>();
    ASSERT_NE(robot, nullptr);
    // With a robot targeted, an owned button would have something to act on; without one, an
    // unchanged snapshot would prove little.
    player()->SetTarget(robot);
    RemoteButton* three = Pad(TypeRemoteButton::Three);
    ASSERT_NE(three, nullptr);
    ASSERT_FALSE(player()->HaveButton(TypeRemoteButton::Three));
    // Taken right before the press, so that nothing from the landing counts as a change.
    std::string before = Snapshot();

    ASSERT_TRUE(engine::UI::Tap("bThree"));
    // Few enough frames to catch the button in the middle of its shake, when its angle is not
    // zero.
    Frames(3);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(three->transform()->localEulerAngles().z, 0.0f) << "the button shakes";
    ASSERT_TRUE(three->tHint);
    EXPECT_TRUE(three->tHint->gameObject()->activeInHierarchy());
    // Three is offered after level 15 in the table in use.
    EXPECT_EQ(three->tHint->text, "Black hole unlocks after level 15");

    // Ten frames beyond the hint's time, which also covers the fraction lost in the cast to int.
    Frames(int(RemoteButton::HINT_SECONDS * 60) + 10);
    EXPECT_FALSE(three->tHint->gameObject()->activeSelf()) << "the hint shows briefly";
    EXPECT_FLOAT_EQ(three->transform()->localEulerAngles().z, 0.0f) << "the shake ends upright";
    EXPECT_EQ(game->state(), Game::States::Playing);
}

// Declining Grow on the win screen moves the offers on: the hint names the level where each button
// will really be offered now, not the fixed table's.
TEST_F(LockedButtonTest, AfterADeclinedOfferTheHintNamesTheLevelOfTheRealOffer) {
    AdsManager::mode = AdsMode::Instant;
    // Two skipped wins bring the player from level 1 to level 3, where the offer is made.
    for (int level = 1; level <= 2; ++level) {
        WinBySkip();
        Tap("bNext");
    }
    WinBySkip();  // level 3: Grow on offer
    ASSERT_EQ(game->state(), Game::States::Win);
    // 130 frames, just past the 120 that the button takes to appear.
    Frames(2 * 60 + 10);  // the lose-it button comes 2 s after the offer
    Tap("bLoseIt");
    ASSERT_EQ(game->state(), Game::States::Home);
    ASSERT_FALSE(player()->HaveButton(TypeRemoteButton::Plus));
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    // Three wins from level 1 make 4; the hints below depend on this level and on the declined
    // offer.
    ASSERT_EQ(data()->GetLevel(), 4);
    struct Case {
        TypeRemoteButton button;
        const char* hint;
    };
    // Grow was on offer after level 3 and now comes back only after level 36, while Shrink is
    // next, after level 6. The last row covers the wording for an offer tied to a boss.
    const Case cases[] = {
        {TypeRemoteButton::Minus, "Shrink unlocks after level 6"},
        {TypeRemoteButton::Plus, "Grow unlocks after level 36"},
        {TypeRemoteButton::Seven, "Ice pikes unlocks after the boss that follows level 24"},
    };
    for (const Case& c : cases) {
        // Control names are "b" plus the button type's name, as in bThree.
        ASSERT_TRUE(engine::UI::Tap(std::string("b") + Quovar::ToString(c.button)));
        Frames(2);
        RemoteButton* pad = Pad(c.button);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->tHint->text, c.hint);
    }
}

// Asked without any offer declined, so Grow still has its table level, 3, unlike the 36 above.
// Mute has no fixed level, so its hint gives no number.
TEST_F(LockedButtonTest, TheSoundButtonSaysItComesWithNoisyLevels) {
    EXPECT_EQ(RemoteButton::UnlockHint(TypeRemoteButton::Sound), "Mute comes with a level of noisy robots");
    EXPECT_EQ(RemoteButton::UnlockHint(TypeRemoteButton::Plus), "Grow unlocks after level 3");
}

}  // namespace
