/*
 * Shared steps for the screens, written to work in a scene with no advert service, Game or data
 * store. The advert helpers hand a continuation to the advert manager, or run it at once when
 * there is none, so a caller can put its change of state in that callback and still move on. A
 * rewarded continuation is then told false, so nothing is granted without an advert.
 */
#include "screens/screen_actions.h"

#include "core/data_manager.h"
#include "core/juice.h"
#include "core/level_stars.h"
#include "core/map.h"
#include "engine/ui/button.h"
#include "services/ads_manager.h"
#include "services/qv_manager.h"
#include "services/texts.h"

namespace Quovar::ScreenActions {

GameUtils::AdsManager* Ads() {
    GameUtils::QVManager* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->adsManager() : nullptr;
}

void AfterInterstitial(std::function<void()> then) {
    if (GameUtils::AdsManager* ads = Ads()) {
        Juice::EndHitStop();  // else the advert would return to the hit-stop's standing time
        ads->ShowInterstitial(std::move(then), -1, false);
    } else {
        then();
    }
}

void AfterRewarded(std::function<void(bool)> onResult) {
    if (GameUtils::AdsManager* ads = Ads()) {
        Juice::EndHitStop();
        ads->ShowRewarded(std::move(onResult));
    } else {
        onResult(false);
    }
}

void SetState(Game::States s) {
    if (Game* g = QVBehaviour::GAME.get()) g->SetState(s);
}

// After a win with 5 saved, the label names level 4. The floor of 1 keeps a saved level of 1 from
// being shown as 0.
std::string LevelLabel(bool wonLevel) {
    Game* g = QVBehaviour::GAME.get();
    if (g && g->map && g->map->IsBossLevel()) return GameUtils::Texts::Get("level.boss");
    DataManager* dm = QVBehaviour::DATAMANAGER.get();
    int level = dm ? dm->GetLevel() : DataManager::DEFAULT_LEVEL;
    if (wonLevel) level -= 1;
    return GameUtils::Texts::Format("level.number", {{"n", std::to_string(std::max(level, 1))}});
}

void SkipWithRewardedAdvert() {
    AfterRewarded([](bool earned) {
        if (!earned) return;
        // The skip is noted before the state changes, so it is already in place for whatever
        // reacts to Win.
        LevelStars::Skipped();
        SetState(Game::States::Win);
    });
}

void OnClick(engine::Ref<engine::Button>& b, const engine::Object* owner, std::function<void()> action) {
    if (b) b->onClick.AddListener(owner, std::move(action));
}

}  // namespace Quovar::ScreenActions
