#include "player/unlock_forecast.h"

#include "core/game.h"

namespace Quovar {

int NextOfferIndex(const std::vector<TypeRemoteButton>& table, int index, TypeRemoteButton owned) {
    int n = int(table.size());
    if (n == 0) return 0;
    if (index <= n - 1) ++index;
    if (index >= n || index < 0) index = 0;
    if (!HasFlag(owned, table[size_t(index)])) return index;
    for (int i = 0; i < n; ++i)
        if (!HasFlag(owned, table[size_t(i)])) return i;
    return 0;
}

std::optional<UnlockForecast> ForecastOffer(const UnlockForecastInput& in, TypeRemoteButton button) {
    int n = int(in.table.size());
    if (n == 0) return std::nullopt;
    int index = in.index >= 0 && in.index < n ? in.index : 0;
    int level = in.level;
    bool onBoss = in.onBoss;
    int wins = in.winsSinceBoss;
    // Every entry comes round within two passes over the table, at three wins an offer.
    for (int offers = 0, guard = 0; offers <= 2 * n && guard < 8 * n + 16; ++guard) {
        // The panel after a win reads the saved level: it has moved on past a normal level, not a boss.
        int won = onBoss ? level - 1 : level;
        bool offer = won >= 1 && won % 3 == 0;
        if (offer) {
            if (in.table[size_t(index)] == button) return UnlockForecast{won, onBoss};
            index = NextOfferIndex(in.table, index, in.owned);
            ++offers;
        }
        if (onBoss) {
            onBoss = false;
        } else {
            ++level;
            if (++wins > Game::STEP_BEFORE_BOSS) {
                wins = 0;
                onBoss = true;
            }
        }
    }
    return std::nullopt;
}

}  // namespace Quovar
