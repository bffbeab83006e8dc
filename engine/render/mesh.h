// Mesh: triangles in an object's local space (metres). Front faces wind clockwise seen from outside, so
// a triangle's normal is (v1 - v0) x (v2 - v0) in the engine's left-handed space.
//
// Primitive meshes are made in code, once, and shared: "Cube" (1 m, centred), "Sphere" (diameter 1),
// "Cylinder" (diameter 1, height 2), "Capsule" (diameter 1, height 2), "Plane" (10 x 10 m in XZ, facing
// +Y), "Quad" (1 x 1 m in XY, facing -Z: towards a camera looking along +Z), "Cone" (base diameter 1 at
// y = -0.5, apex at y = 0.5).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;  // (0, 0) bottom-left of the texture
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;

    int triangleCount() const { return int(indices.size() / 3); }
    void RecalculateBounds();
    // Appends `other` with every vertex moved by `placement` (other's space to this one's); normals
    // follow with the inverse transpose, so non-uniform scales keep them right.
    void Append(const Mesh& other, const Matrix4x4& placement);

    // The shared primitive of that name, or null for an unknown name.
    static const Mesh* Primitive(std::string_view name);
    static const std::vector<std::string_view>& PrimitiveNames();
};

}  // namespace engine
