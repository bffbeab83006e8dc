// Light: a directional light shining along its object's forward. The renderer uses one: the enabled
// light with the highest intensity, the first enabled one on a tie. Without any, a default light from
// above and in front keeps scenes readable.
#pragma once

#include "engine/object/behaviour.h"

namespace engine {

enum class LightType { Directional };

template <>
struct EnumNames<LightType> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};

class Light : public Behaviour {
    ENGINE_CLASS(Light, Behaviour)

    Light() = default;
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;

    // The direction the light travels (unit, world).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Light>& c) {
        c.Field("type", &Light::type);
        c.Field("color", &Light::color);
        c.Field("intensity", &Light::intensity);
    }

    int systemSlot = -1;
};

}  // namespace engine
