// Character: the root of a skin template: first-person hands holding the remote, the aim line, the
// camera and the remote's displays. The Player holds exactly one live instance.
#pragma once

#include "core/qv_behaviour.h"
#include "engine/render/gradient.h"

namespace engine {
class Material;
class Text;
}  // namespace engine

namespace Quovar {

class Character : public QVBehaviour {
    ENGINE_CLASS(Character, QVBehaviour)

    engine::Ref<engine::GameObject> buttonPowerObject;  // the 3D Power key; first child: power-off marker
    engine::Ref<engine::Text> tPowerLimit;              // "charges/max"
    engine::Ref<engine::Material> matActiveButton;      // material of unlocked keys
    engine::Color colorActiveIcon = engine::Color::white();
    engine::Gradient lasterActif;  // aim line colours while a robot is targeted

    // First enable: registers its own first camera with the camera rig.
    void Start() override;
    void SoundPushButton();

    static void Describe(engine::ClassBuilder<Character>& c);
};

}  // namespace Quovar
