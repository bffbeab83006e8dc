// Which number button the bot reaches for: each kind of situation has the buttons that fit it, best
// first, and among those the player owns the bot takes the one it has pressed least, so that every owned
// power gets its turn over a run.
#pragma once

#include <functional>
#include <map>

#include "player/type_remote_button.h"

namespace app {

enum class BotSituation {
    Crowd,   // foes bunched around the target: powers that catch everything near it
    Danger,  // a fast robot: powers that stop it on the spot
    Far,     // a robot still far away: powers that reach it there
    Close,   // a robot about to strike: powers that act at once
    Remove,  // a robot about to strike that must not come back: powers that act at once and for good
    Push,    // a robot on its way: powers that throw it back
    Body,    // a switched-off robot that must go: powers that remove whatever they hit
};

using PressCounts = std::map<Quovar::TypeRemoteButton, int>;

// The owned button that fits `situation` and has been pressed least (ties go to the better fit), or None.
// With `allyNear`, powers that blow away everything around the target are left out: they throw allies
// too.
Quovar::TypeRemoteButton PickPower(BotSituation situation,
                                   const std::function<bool(Quovar::TypeRemoteButton)>& owns,
                                   const PressCounts& pressed, bool allyNear = false);

// The power blows away or pulls in every robot near its target, not only the target.
bool HitsAround(Quovar::TypeRemoteButton button);

}  // namespace app
