// Where the unlock panel will really offer a button, from the index in use: the shipped order
// (Grow, Shrink, Punch, ... Mute), one offer every third normal level and a second one on the boss
// win after an offer.
#include "player/unlock_forecast.h"

#include <gtest/gtest.h>

using Quovar::ForecastOffer;
using Quovar::UnlockForecastInput;
using T = Quovar::TypeRemoteButton;

namespace {

const std::vector<T> kTable = {T::Plus, T::Minus, T::One,   T::Two,   T::Three, T::Four,
                               T::Five, T::Six,   T::Seven, T::Eight, T::Nine,  T::Sound};
const T kStart = T::Swap | T::Power;

TEST(UnlockForecast, FollowsThePanelsOrderFromTheIndexInUse) {
    struct Case {
        const char* what;
        UnlockForecastInput in;
        T button;
        int afterLevel;  // 0: never offered
        bool afterBoss;
    };
    const Case cases[] = {
        {"a new player: Grow first", {kTable, 0, kStart, 1, false, 0}, T::Plus, 3, false},
        {"a new player: Black hole fifth", {kTable, 0, kStart, 1, false, 0}, T::Three, 15, false},
        {"the boss after level 24 offers again", {kTable, 0, kStart, 1, false, 0}, T::Seven, 24, true},
        {"and the order goes on after it", {kTable, 0, kStart, 1, false, 0}, T::Eight, 27, false},
        {"Grow declined at 3 comes round after the table",
         {kTable, 1, kStart, 4, false, 3},
         T::Plus,
         36,
         false},
        {"an owned entry sends the order back to the first not owned",
         {kTable, 1, kStart | T::Sound, 4, false, 3},
         T::Plus,
         33,
         false},
        {"on the boss level itself", {kTable, 8, kStart, 25, true, 0}, T::Seven, 24, true},
        {"a stored index outside the table starts from the first entry",
         {kTable, 40, kStart, 1, false, 0},
         T::Plus,
         3,
         false},
        {"a button the table does not hold", {kTable, 0, kStart, 1, false, 0}, T::Swap, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto at = ForecastOffer(c.in, c.button);
        ASSERT_EQ(at.has_value(), c.afterLevel != 0);
        if (!at) continue;
        EXPECT_EQ(at->afterLevel, c.afterLevel);
        EXPECT_EQ(at->afterBoss, c.afterBoss);
    }
}

}  // namespace
