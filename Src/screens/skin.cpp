/*
 * Registers the skin component and describes its key, picture and initial ownership by name.
 */
#include "screens/skin.h"

#include "engine/content/texture.h"

namespace Quovar {

void Skin::Describe(engine::ClassBuilder<Skin>& c) {
    c.Field("key", &Skin::key);
    c.Field("sprite", &Skin::sprite);
    c.Field("owned", &Skin::owned);
}

ENGINE_REGISTER_CLASS(Skin);

}  // namespace Quovar
