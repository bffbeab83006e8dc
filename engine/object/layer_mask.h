// LayerMask: the 32 named layers a scene object can be on (GameObject::layer) and the bit masks that
// physics queries take (bit i set: layer i is included). The names are engine-wide, not per world:
// content names its layers once at start-up with SetLayerName.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // The index of the layer with this name, or -1 when no layer has it (names are case-sensitive).
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers. An unknown name logs a warning and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    requires(sizeof...(Names) > 0 && (std::is_convertible_v<Names, std::string_view> &&
                                      ...)) static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer (an empty name unnames it). An index outside 0..31 logs an error.
    static void SetLayerName(int layer, std::string_view name);
    // Back to the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 3 "Walkable",
    // 4 "Water", 5 "UI", 6 "Player", 7 "Effects"; the others unnamed.
    static void ResetLayerNames();
};

}  // namespace engine
