/*
 * Adds a light to the current render system while it is enabled, takes it out on disable or
 * destruction, and derives its travel direction from the transform.
 */
#include "engine/render/light.h"

#include "engine/object/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

const std::vector<std::pair<std::string, long long>>& EnumNames<LightType>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {{"Directional", 0}};
    return names;
}

Light::~Light() {
    // Covers a light destroyed while it still holds a slot; systemSlot starts at -1, which skips
    // the lookup.
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

Vector3 Light::direction() const {
    return transform()->forward().normalized();
}

void Light::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

ENGINE_REGISTER_CLASS(Light);

}  // namespace engine
