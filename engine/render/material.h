// Material: how a surface looks — a colour, an optional texture, an emission, a blend mode. Materials
// are assets shared by every renderer that names them; a renderer's materials() gives it its own
// copies, named after the shared material with " (Instance)", so tinting one robot leaves the others.
#pragma once

#include <memory>
#include <string>

#include "engine/content/texture.h"
#include "engine/object/class_info.h"

namespace engine {

enum class MaterialBlend { Opaque, Transparent, Additive };

template <>
struct EnumNames<MaterialBlend> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};

class Material : public Object {
    ENGINE_CLASS(Material, Object)

    Material() = default;
    explicit Material(std::string name, Color color = Color::white());

    // A copy of `source` with every field, named `name` (the caller owns it).
    static std::unique_ptr<Material> Clone(const Material& source, std::string name);

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Added to the lit colour; black adds nothing.
    Color emissionColor() const { return emissionColor_; }
    void SetEmissionColor(Color c) { emissionColor_ = c; }
    // An emissive surface ignores the light and glows at its own colour (plus its emission): TV screens.
    bool emissive() const { return emissive_; }
    void SetEmissive(bool on) { emissive_ = on; }
    Texture2D* mainTexture() const { return mainTexture_.get(); }
    void SetMainTexture(Texture2D* t) { mainTexture_ = Ref<Texture2D>(t); }
    MaterialBlend blend() const { return blend_; }
    void SetBlend(MaterialBlend b) { blend_ = b; }

    static void Describe(ClassBuilder<Material>& c) {
        c.Field("color", &Material::color_);
        c.Field("emissionColor", &Material::emissionColor_);
        c.Field("emissive", &Material::emissive_);
        c.Field("mainTexture", &Material::mainTexture_);
        c.Field("blend", &Material::blend_);
    }

private:
    Color color_ = Color::white();
    Color emissionColor_ = Color::black();
    bool emissive_ = false;
    Ref<Texture2D> mainTexture_;
    MaterialBlend blend_ = MaterialBlend::Opaque;
};

}  // namespace engine
