#include "engine/nav/nav_mesh_build_source.h"

#include <utility>

namespace engine {

NavMeshBuildSource NavMeshBuildSource::Box(const Matrix4x4& localToWorld, Vector3 size) {
    NavMeshBuildSource s;
    const Vector3 h = size * 0.5f;
    for (int k = 0; k < 8; ++k)
        s.vertices.push_back(
            localToWorld.MultiplyPoint({(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z}));
    const Vector3 centre = localToWorld.MultiplyPoint(Vector3::zero());
    // Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z; each quad is split in two and every
    // triangle is turned to face away from the centre, which also survives a mirroring scale.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces)
        for (int t = 0; t < 2; ++t) {
            int v0 = f[0], v1 = f[1 + t], v2 = f[2 + t];
            const Vector3 a = s.vertices[size_t(v0)], b = s.vertices[size_t(v1)], c = s.vertices[size_t(v2)];
            Vector3 n = Vector3::Cross(b - a, c - a);
            if (Vector3::Dot(n, (a + b + c) / 3 - centre) < 0) std::swap(v1, v2);
            s.indices.insert(s.indices.end(), {v0, v1, v2});
        }
    return s;
}

void NavMeshBuildSource::Append(const NavMeshBuildSource& other) {
    int base = int(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices)
        indices.push_back(base + i);
}

}  // namespace engine
