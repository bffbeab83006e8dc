// Gradient: a colour over a parameter t in [0, 1], given by colour keys and alpha keys (each sorted by
// time when evaluated). Used by line renderers (colour along the line) and particles (colour over life).
#pragma once

#include <vector>

#include "engine/object/class_info.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::white();  // alpha ignored
    float time = 0;                // 0..1

    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "color", &GradientColorKey::color);
        StructField(f, "time", &GradientColorKey::time);
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1

    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "alpha", &GradientAlphaKey::alpha);
        StructField(f, "time", &GradientAlphaKey::time);
    }
};

enum class GradientMode { Blend, Fixed };

template <>
struct EnumNames<GradientMode> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;  // none: white
    std::vector<GradientAlphaKey> alphaKeys;  // none: opaque
    // Blend interpolates between neighbouring keys; Fixed holds each key's value up to its time.
    GradientMode mode = GradientMode::Blend;

    Gradient() = default;
    // A two-key gradient from `start` at 0 to `end` at 1 (alpha too).
    static Gradient TwoColors(Color start, Color end);
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // The colour at t (clamped to [0, 1]); before the first key its value, after the last key its value.
    Color Evaluate(float t) const;

    bool operator==(const Gradient& o) const;

    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "colorKeys", &Gradient::colorKeys);
        StructField(f, "alphaKeys", &Gradient::alphaKeys);
        StructField(f, "mode", &Gradient::mode);
    }
};

}  // namespace engine
