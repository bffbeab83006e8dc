// NavMeshBuildSource: world-space geometry handed to a navigation mesh build, for meshes built from
// code (tests, scenes without colliders). A surface's own colliders are gathered automatically.
#pragma once

#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct NavMeshBuildSource {
    // World-space vertices and index triples. A triangle can be walked on when (v1 - v0) x (v2 - v0)
    // points up (within the surface's slope limit), whatever the renderer's winding.
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    // A box of `size` centred on the origin of `localToWorld` (its rotation and scale apply), with
    // every face wound outwards, so its top is walkable.
    static NavMeshBuildSource Box(const Matrix4x4& localToWorld, Vector3 size);
    // An axis-aligned box.
    static NavMeshBuildSource AlignedBox(Vector3 centre, Vector3 size) {
        return Box(Matrix4x4::TRS(centre, Quaternion::identity(), Vector3::one()), size);
    }
    static NavMeshBuildSource Triangles(std::vector<Vector3> vertices, std::vector<int> indices) {
        return {std::move(vertices), std::move(indices)};
    }

    // Appends another source's triangles.
    void Append(const NavMeshBuildSource& other);
};

}  // namespace engine
