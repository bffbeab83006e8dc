#include "engine/render/mesh.h"

#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {

constexpr int kSegments =
    16;  // around the Y axis: smooth enough at the sizes the game shows, cheap on llvmpipe

class Builder {
public:
    explicit Builder(std::string name) { mesh_.name = std::move(name); }

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh_.vertices.push_back({p, n.normalized(), uv});
        return uint32_t(mesh_.vertices.size() - 1);
    }
    // Adds a triangle facing away from the solid, whatever order the generator produced: the winding is
    // fixed against the vertex normals, so every primitive winds the same way by construction.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_.vertices;
        Vector3 g = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (g.sqrMagnitude() < 1e-12f) return;  // degenerate (poles)
        Vector3 n = v[a].normal + v[b].normal + v[c].normal;
        if (Vector3::Dot(g, n) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a-b-c-d around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    Mesh Finish() {
        mesh_.RecalculateBounds();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

Vector3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

Mesh MakeCube() {
    Builder b("Cube");
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 n : normals) {
        // Two in-plane axes; the builder fixes the winding.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3::Cross(Vector3::up(), n);
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish();
}

// A body of revolution from a profile of (radius, y, normal radial part, normal y) rings, top to bottom.
struct ProfilePoint {
    float radius, y, nr, ny, v;
};

void Revolve(Builder& b, const std::vector<ProfilePoint>& profile) {
    std::vector<uint32_t> prev, cur;
    for (size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        cur.clear();
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * Mathf::PI * float(s) / kSegments;
            Vector3 n = Ring(a, p.nr, p.ny);
            cur.push_back(b.Vertex(Ring(a, p.radius, p.y), n, {float(s) / kSegments, p.v}));
        }
        if (r > 0)
            for (int s = 0; s < kSegments; ++s)
                b.Quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
        prev.swap(cur);
    }
}

void Cap(Builder& b, float radius, float y, float ny) {
    Vector3 n{0, ny, 0};
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> ring;
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * Mathf::PI * float(s) / kSegments;
        ring.push_back(
            b.Vertex(Ring(a, radius, y), n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}));
    }
    for (int s = 0; s < kSegments; ++s)
        b.Triangle(centre, ring[s], ring[s + 1]);
}

std::vector<ProfilePoint> Hemisphere(float radius, float centreY, bool top, int rings, float v0, float v1) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        float f = float(i) / rings;
        // top: from the pole down to the equator; bottom: from the equator down to the pole
        float phi = top ? f * Mathf::PI * 0.5f : Mathf::PI * 0.5f + f * Mathf::PI * 0.5f;
        float nr = std::sin(phi), ny = std::cos(phi);
        out.push_back({radius * nr, centreY + radius * ny, nr, ny, Mathf::Lerp(v0, v1, f)});
    }
    return out;
}

Mesh MakeSphere() {
    Builder b("Sphere");
    auto profile = Hemisphere(0.5f, 0, true, 4, 1, 0.5f);
    auto lower = Hemisphere(0.5f, 0, false, 4, 0.5f, 0);
    profile.insert(profile.end(), lower.begin() + 1, lower.end());
    Revolve(b, profile);
    return b.Finish();
}

Mesh MakeCapsule() {
    Builder b("Capsule");
    auto profile = Hemisphere(0.5f, 0.5f, true, 4, 1, 0.75f);
    auto lower = Hemisphere(0.5f, -0.5f, false, 4, 0.25f, 0);
    profile.insert(profile.end(), lower.begin(), lower.end());  // the equator pair makes the straight part
    Revolve(b, profile);
    return b.Finish();
}

Mesh MakeCylinder() {
    Builder b("Cylinder");
    Revolve(b, {{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}});
    Cap(b, 0.5f, 1, 1);
    Cap(b, 0.5f, -1, -1);
    return b.Finish();
}

Mesh MakeCone() {
    Builder b("Cone");
    // The slant normal of a cone with radius r and height h is (h, r) in the (radial, y) plane.
    float len = std::sqrt(1.0f + 0.25f);
    float nr = 1.0f / len, ny = 0.5f / len;
    std::vector<uint32_t> apex, base;
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * Mathf::PI * float(s) / kSegments;
        float mid = 2 * Mathf::PI * (float(s) + 0.5f) / kSegments;
        apex.push_back(b.Vertex({0, 0.5f, 0}, Ring(mid, nr, ny), {float(s) / kSegments, 1}));
        base.push_back(b.Vertex(Ring(a, 0.5f, -0.5f), Ring(a, nr, ny), {float(s) / kSegments, 0}));
    }
    for (int s = 0; s < kSegments; ++s)
        b.Triangle(apex[s], base[s], base[s + 1]);
    Cap(b, 0.5f, -0.5f, -1);
    return b.Finish();
}

Mesh MakeFlat(const char* name, Vector3 u, Vector3 v, Vector3 n) {
    Builder b(name);
    uint32_t i0 = b.Vertex(u * -0.5f + v * -0.5f, n, {0, 0});
    uint32_t i1 = b.Vertex(u * 0.5f + v * -0.5f, n, {1, 0});
    uint32_t i2 = b.Vertex(u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t i3 = b.Vertex(u * -0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Finish();
}

struct Library {
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes;
    std::vector<std::string_view> names;
    Library() {
        auto add = [&](Mesh m) {
            auto owned = std::make_unique<Mesh>(std::move(m));
            std::string key = owned->name;
            meshes.emplace(key, std::move(owned));
        };
        add(MakeCube());
        add(MakeSphere());
        add(MakeCylinder());
        add(MakeCapsule());
        // A 10 m ground plane, one quad (lighting is per pixel, so no subdivision is needed).
        add(MakeFlat("Plane", {10, 0, 0}, {0, 0, 10}, {0, 1, 0}));
        add(MakeFlat("Quad", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
        add(MakeCone());
        for (auto& [k, m] : meshes)
            names.push_back(m->name);
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Append(const Mesh& other, const Matrix4x4& placement) {
    Matrix4x4 inv = placement.Inverse();
    auto normalOf = [&](Vector3 n) {
        // inverse transpose applied to n: column j of the result row = inv row j . n
        return Vector3{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                       inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                       inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z}
            .normalized();
    };
    uint32_t base = uint32_t(vertices.size());
    for (const MeshVertex& v : other.vertices)
        vertices.push_back({placement.MultiplyPoint(v.position), normalOf(v.normal), v.uv});
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
    // A mirroring placement flips the winding; swap to keep fronts outside.
    const auto& m = placement.m;
    float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
    if (det < 0)
        for (size_t i = indices.size() - other.indices.size(); i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    RecalculateBounds();
}

const Mesh* Mesh::Primitive(std::string_view name) {
    auto& lib = Lib();
    auto it = lib.meshes.find(name);
    return it == lib.meshes.end() ? nullptr : it->second.get();
}

const std::vector<std::string_view>& Mesh::PrimitiveNames() {
    return Lib().names;
}

}  // namespace engine
