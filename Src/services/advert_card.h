// AdvertCard: the full-screen house advert the local advert service shows: a card picture promoting
// one of the game's powers or skins, a title, a countdown in real time and a close control. The card
// blocks every control beneath it while it is open.
#pragma once

#include <string>
#include <vector>

#include "core/qv_behaviour.h"

namespace engine {
class Image;
class Text;
class Button;
class Sprite;
}  // namespace engine

namespace Quovar::GameUtils {

class AdvertCard : public QVBehaviour {
    ENGINE_CLASS(AdvertCard, QVBehaviour)

    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> tTitle;
    engine::Ref<engine::Text> tCountdown;
    engine::Ref<engine::Button> bClose;
    std::vector<engine::Ref<engine::Sprite>> cards;  // house cards, shown in turn
    std::vector<std::string> titles;                 // one text key per card

    void Open(bool rewarded, float seconds);
    void SetRemaining(float seconds);
    void Close();

    int shownCard() const { return _card; }

    void Awake() override;
    static void Describe(engine::ClassBuilder<AdvertCard>& c);

private:
    bool _rewarded = false;
    int _card = -1;
};

}  // namespace Quovar::GameUtils
