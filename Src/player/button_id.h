// ButtonId: the marker on each 3D key of the remote model; the Player gives unlocked keys their active
// look through it (the key's material, its icon's colour). A key's look never goes back.
#pragma once

#include "core/qv_behaviour.h"
#include "player/type_remote_button.h"

namespace engine {
class Material;
}

namespace Quovar {

class ButtonId : public QVBehaviour {
    ENGINE_CLASS(ButtonId, QVBehaviour)

    TypeRemoteButton id = TypeRemoteButton::None;

    // The key's own mesh renderer gets `mat`; the first image on the key or below gets `imageColor`.
    void ActiveButton(engine::Material* mat, engine::Color imageColor);

    static void Describe(engine::ClassBuilder<ButtonId>& c) { c.Field("id", &ButtonId::id); }
};

}  // namespace Quovar
