/*
 * Keeps one engine-wide table of layer names and turns names into indices and bit masks. Every
 * access goes through Names(), which fills the table with the built-in names on first use. An
 * empty string marks an unnamed layer, and the look-ups depend on that.
 */
#include "engine/object/layer_mask.h"

#include <array>

#include "engine/base/log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    const char* builtIn[] = {"Default", "TransparentFX", "Ignore Raycast", "Walkable", "Water",
                             "UI",      "Player",        "Effects"};
    for (size_t i = 0; i < std::size(builtIn); ++i)
        names[i] = builtIn[i];
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = Names();
    // If two layers share a name, the lowest index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[size_t(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("[PHYSICS] LayerMask::GetMask: no layer is named \"" + std::string(n) +
                         "\"; name it with LayerMask::SetLayerName");
            continue;
        }
        // "Default" and "Water" give 1 | 16 = 17; a repeated name changes nothing. The shift is
        // unsigned so that layer 31 can use the top bit.
        mask |= 1u << unsigned(layer);
    }
    return int(mask);
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("[PHYSICS] LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    // References returned earlier by LayerToName see the new text, because the string is replaced
    // in place.
    Names()[size_t(layer)] = std::string(name);
}

void LayerMask::ResetLayerNames() {
    Names() = BuiltInNames();
}

}  // namespace engine
