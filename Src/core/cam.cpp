/*
 * Sets the driven camera's field of view to 72, doing nothing while none is registered.
 */
#include "core/cam.h"

#include "engine/render/camera.h"

namespace Quovar {

void Cam::Describe(engine::ClassBuilder<Cam>& c) {
    c.Field("qvCamera", &Cam::qvCamera);
}

void Cam::UpdateCam() {
    if (engine::Camera* c = qvCamera.get()) c->fieldOfView = 72;
}

ENGINE_REGISTER_CLASS(Cam);

}  // namespace Quovar
