// Cam: the camera rig. Each character, when it starts, registers its own camera here, so the rig always
// drives the camera of the current skin.
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class Camera;
}

namespace Quovar {

class Cam : public QVBehaviour {
    ENGINE_CLASS(Cam, QVBehaviour)

    engine::Ref<engine::Camera> qvCamera;

    // Vertical field of view of the driven camera: 72 degrees.
    void UpdateCam();

    static void Describe(engine::ClassBuilder<Cam>& c);
};

}  // namespace Quovar
