/*
 * Displays an advert's picture, title and countdown but keeps no time itself: AdsManager opens it,
 * passes in the remaining seconds and closes it. The close button goes back to AdsManager, which
 * settles the request.
 */
#include "services/advert_card.h"

#include <cmath>

#include "engine/content/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/ads_manager.h"
#include "services/qv_manager.h"
#include "services/texts.h"

namespace Quovar::GameUtils {

void AdvertCard::Describe(engine::ClassBuilder<AdvertCard>& c) {
    c.Field("picture", &AdvertCard::picture);
    c.Field("tTitle", &AdvertCard::tTitle);
    c.Field("tCountdown", &AdvertCard::tCountdown);
    c.Field("bClose", &AdvertCard::bClose);
    c.Field("cards", &AdvertCard::cards);
    c.Field("titles", &AdvertCard::titles);
}

void AdvertCard::Awake() {
    QVBehaviour::Awake();
    if (bClose)
        bClose->onClick.AddListener(this, [] {
            if (QVManager* qv = QVManager::instance.get(); qv && qv->adsManager())
                qv->adsManager()->CloseAdvert();
        });
}

void AdvertCard::Open(bool rewarded, float seconds) {
    _rewarded = rewarded;
    if (!cards.empty()) {
        // `_card` starts at -1, so three cards appear as 0, 1, 2 and then 0 again. A card without
        // a matching title gets a blank one, not the previous card's.
        _card = (_card + 1) % int(cards.size());
        if (picture) picture->sprite = cards[size_t(_card)];
        if (tTitle) tTitle->text = size_t(_card) < titles.size() ? Texts::Get(titles[size_t(_card)]) : "";
    }
    // Picks its text by `_rewarded`, so that must be set first.
    SetRemaining(seconds);
    gameObject()->SetActive(true);
}

void AdvertCard::SetRemaining(float seconds) {
    if (!tCountdown) return;
    // Rounds up, so 4.2 s reads 5 and the count reaches 0 only when the time has run out.
    const int whole = int(std::ceil(seconds));
    const std::vector<std::pair<std::string, std::string>> n = {{"n", std::to_string(whole)}};
    if (whole > 0)
        tCountdown->text = Texts::Format(_rewarded ? "advert.rewardIn" : "advert.closesIn", n);
    else
        tCountdown->text = _rewarded ? Texts::Get("advert.rewardEarned") : "";
}

void AdvertCard::Close() {
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_CLASS(AdvertCard);

}  // namespace Quovar::GameUtils
