/*
 * Registers Image and sizes its rectangle to the sprite, doing nothing when either is missing.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Image);

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->sizeDelta = sprite->size();
}

}  // namespace engine
