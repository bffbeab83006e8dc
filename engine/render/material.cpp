/*
 * Supplies the blend mode names, the named constructor and the field-by-field cloning behind
 * per-renderer material copies.
 */
#include "engine/render/material.h"

#include "engine/object/field_copy.h"

namespace engine {

const std::vector<std::pair<std::string, long long>>& EnumNames<MaterialBlend>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {
        {"Opaque", 0}, {"Transparent", 1}, {"Additive", 2}};
    return names;
}

Material::Material(std::string name, Color color) : color_(color) {
    SetName(std::move(name));
}

std::unique_ptr<Material> Material::Clone(const Material& source, std::string name) {
    auto copy = std::make_unique<Material>();
    // The copy works from the class info, so a new member has to be listed in Describe to reach
    // the clones.
    CopyFields(StaticClass(), *copy, source, {});
    copy->SetName(std::move(name));
    return copy;
}

ENGINE_REGISTER_CLASS(Material);

}  // namespace engine
