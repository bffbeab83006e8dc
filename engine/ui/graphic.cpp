/*
 * Registers the Graphic class and looks up the RectTransform beside it on the object.
 */
#include "engine/ui/graphic.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Graphic);

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

}  // namespace engine
