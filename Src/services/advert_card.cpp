#include "services/advert_card.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/ads_manager.h"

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
            if (QVManager* qv = QVManager::instance.get(); qv && qv->adsManager()) qv->adsManager()->CloseAdvert();
        });
}

void AdvertCard::Open(bool rewarded, float seconds) {
    _rewarded = rewarded;
    if (!cards.empty()) {
        _card = (_card + 1) % int(cards.size());
        if (picture) picture->sprite = cards[size_t(_card)];
        if (tTitle) tTitle->text = size_t(_card) < titles.size() ? titles[size_t(_card)] : "";
    }
    SetRemaining(seconds);
    gameObject()->SetActive(true);
}

void AdvertCard::SetRemaining(float seconds) {
    if (!tCountdown) return;
    int whole = int(std::ceil(seconds));
    tCountdown->text = _rewarded ? (whole > 0 ? "Reward in " + std::to_string(whole) : "Reward earned!")
                                 : (whole > 0 ? "Closes in " + std::to_string(whole) : "");
}

void AdvertCard::Close() { gameObject()->SetActive(false); }

ENGINE_REGISTER_CLASS(AdvertCard);

}  // namespace Quovar::GameUtils
