/*
 * Sets the object's mesh material and the colour of an image found among its children, skipping
 * whichever part is absent.
 */
#include "player/button_id.h"

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace Quovar {

void ButtonId::ActiveButton(engine::Material* mat, engine::Color imageColor) {
    if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && mat) renderer->SetMaterial(mat);
    if (auto* icon = GetComponentInChildren<engine::Image>(true)) icon->color = imageColor;
}

ENGINE_REGISTER_CLASS(ButtonId);

}  // namespace Quovar
