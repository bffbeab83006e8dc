/*
 * Chooses the bot's next remote button: the situation selects an ordered list of candidates, and
 * PickPower walks it, drops buttons the player lacks or that would hit an ally, and keeps the
 * least pressed of the rest.
 */
#include "app/bot_powers.h"

#include <vector>

namespace app {

using Quovar::TypeRemoteButton;

namespace {

const std::vector<TypeRemoteButton>& Fitting(BotSituation situation) {
    using B = TypeRemoteButton;
    static const std::vector<TypeRemoteButton> crowd{B::Eight, B::Three, B::Six, B::Seven, B::Five},
        danger{B::Seven, B::Eight, B::Nine, B::Four}, far{B::Two, B::Five, B::Six},
        close{B::Seven, B::One, B::Four, B::Nine}, remove{B::Seven, B::Eight, B::Nine, B::Two},
        push{B::One, B::Four}, body{B::Seven, B::Five, B::Eight, B::Six, B::Three, B::Two, B::One}, none;
    switch (situation) {
        case BotSituation::Crowd:
            return crowd;
        case BotSituation::Danger:
            return danger;
        case BotSituation::Far:
            return far;
        case BotSituation::Close:
            return close;
        case BotSituation::Remove:
            return remove;
        case BotSituation::Push:
            return push;
        case BotSituation::Body:
            return body;
    }
    // A value outside the enum gets the empty list, so PickPower returns None.
    return none;
}

}  // namespace

bool HitsAround(TypeRemoteButton button) {
    using B = TypeRemoteButton;
    return button == B::Three || button == B::Five || button == B::Six || button == B::Seven ||
           button == B::Eight;
}

TypeRemoteButton PickPower(BotSituation situation, const std::function<bool(TypeRemoteButton)>& owns,
                           const PressCounts& pressed, bool allyNear) {
    TypeRemoteButton best = TypeRemoteButton::None;
    int bestCount = 0;
    for (TypeRemoteButton b : Fitting(situation)) {
        // With an ally near, Crowd yields None whatever the player owns, since HitsAround holds
        // for all five of its buttons; Far can still yield Two.
        if (!owns(b) || (allyNear && HitsAround(b))) continue;
        auto it = pressed.find(b);
        const int count = it == pressed.end() ? 0 : it->second;
        // The None test admits the first candidate, whose count cannot beat the starting 0. Strict
        // `<` keeps the earlier button on a tie: for Push, counts of 2 for One and 1 for Four give
        // Four, while 1 and 1 give One.
        if (best == TypeRemoteButton::None || count < bestCount) {
            best = b;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace app
