// Skin: the identity of one skin, on the root of a character template beside its Character. Choosing
// the skin puts a new instance of that template on the player (Player::ChangeSkin).
#pragma once

#include <string>

#include "core/qv_behaviour.h"

namespace engine {
class Sprite;
}

namespace Quovar {

class Skin : public QVBehaviour {
    ENGINE_CLASS(Skin, QVBehaviour)

    std::string key;                     // identity in the store; equal to the template's object name
    engine::Ref<engine::Sprite> sprite;  // the tile's picture
    bool owned = false;                  // unlocked from the start, without an advert

    static void Describe(engine::ClassBuilder<Skin>& c);
};

}  // namespace Quovar
