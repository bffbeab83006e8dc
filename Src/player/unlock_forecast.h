// UnlockForecast: the level after which the power unlock panel will really offer a button. It follows
// the panel's own order from the index in use (a taken or declined offer moves it on, owned buttons are
// skipped) over the wins to come: an offer after every third normal level, and again after a boss level
// whose preceding normal level ended on an offer (the boss win does not move the saved level on). The
// buttons owned now are the ones skipped; what the player takes meanwhile is not guessed.
#pragma once

#include <optional>
#include <vector>

#include "player/type_remote_button.h"

namespace Quovar {

struct UnlockForecastInput {
    std::vector<TypeRemoteButton> table;  // the unlock table in use, in order
    int index = 0;                        // the entry offered next
    TypeRemoteButton owned = TypeRemoteButton::None;
    int level = 1;          // the saved level: the one being played, or the one after a boss being played
    bool onBoss = false;    // a boss level is being played
    int winsSinceBoss = 0;  // normal wins counted towards the next boss ("NextBoss")
};

struct UnlockForecast {
    int afterLevel = 0;      // the normal level whose win (or whose following boss) brings the offer
    bool afterBoss = false;  // offered on the win of the boss level that follows afterLevel
};

// The first offer of `button` ahead; none when the order never reaches it.
std::optional<UnlockForecast> ForecastOffer(const UnlockForecastInput& in, TypeRemoteButton button);

// The panel's move after an offer: the next entry, wrapping round; an owned one gives the first entry
// not owned (0 when all are).
int NextOfferIndex(const std::vector<TypeRemoteButton>& table, int index, TypeRemoteButton owned);

}  // namespace Quovar
