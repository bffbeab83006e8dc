// TextAnchor: where text sits in its rectangle, and how a layout group aligns its children.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/class_info.h"

namespace engine {

// Where text sits in its rectangle; also the child alignment of layout groups.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
        return n;
    }
    static constexpr bool flags = false;
};
// 0 left / upper, 0.5 centre / middle, 1 right / lower.
inline float HorizontalFactor(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float VerticalFactor(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

}  // namespace engine
