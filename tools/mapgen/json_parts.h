// The small pieces every part of a map template is written with: rounded vectors, material references,
// mesh renderers and boxes, and the deterministic dice that place things.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace mapgen {

using Json = nlohmann::ordered_json;

// A small deterministic generator, so a recipe always gives the same file (not the game's random).
class Dice {
public:
    explicit Dice(const std::string& seed) {
        for (char c : seed)
            state_ = state_ * 1099511628211ull ^ uint64_t(uint8_t(c));
    }
    float Range(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * float(state_ >> 40) / float(1ull << 24);
    }

private:
    uint64_t state_ = 14695981039346656037ull;
};

inline double Round(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
inline Json Vec(float x, float y, float z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

inline Json Material(const std::string& name) {
    return Json::array({{{"asset", "Materials/" + name}}});
}

inline Json Renderer(const char* mesh, const std::string& material, bool shadows = true) {
    Json r = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", Material(material)}};
    if (!shadows) r["castShadows"] = false;
    return r;
}

// A node drawing `mesh`; `solid` adds a box collider (it then blocks robots and shapes the navmesh).
inline Json MeshNode(const std::string& name, const char* mesh, Json position, Json scale,
                     const std::string& material, bool solid, bool shadows = true) {
    Json node = {{"name", name}, {"transform", {{"position", position}, {"scale", scale}}}};
    node["components"] = Json::array({Renderer(mesh, material, shadows)});
    if (solid) node["components"].push_back({{"type", "BoxCollider"}});
    return node;
}

inline Json Box(const std::string& name, Json position, Json scale, const std::string& material, bool solid,
                bool shadows = true) {
    return MeshNode(name, "Cube", position, scale, material, solid, shadows);
}

}  // namespace mapgen
