// World-space triangles of colliders, for the navigation mesh builder.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {
namespace {

constexpr int kSlices = 12;       // around the axis
constexpr int kSphereStacks = 8;  // pole to pole
constexpr int kCapStacks = 4;     // pole to equator of each capsule cap

struct Emitter {
    const WorldShape& s;
    std::vector<Vector3>& out;
    int axis;  // the shape's long axis in its local frame (spheres and boxes: any)

    Vector3 Axis(int i) const {
        return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
    }

    // Local point from (height along the axis, radius, angle around it).
    Vector3 Around(float along, float rho, float phi) const {
        return Axis(axis) * along + Axis((axis + 1) % 3) * (rho * std::cos(phi)) +
               Axis((axis + 2) % 3) * (rho * std::sin(phi));
    }

    // One triangle in local coordinates, turned so that (v1 - v0) x (v2 - v0) points away from the
    // shape's core (its centre, or the segment between a capsule's cap centres).
    void Triangle(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-20f) return;  // degenerate at a pole
        Vector3 centroid = (a + b + c) / 3.0f;
        Vector3 core =
            Axis(axis) * std::clamp(Vector3::Dot(centroid, Axis(axis)), -s.halfHeight, s.halfHeight);
        if (s.kind == WorldShape::Kind::Box) core = Vector3::zero();
        if (Vector3::Dot(n, centroid - core) < 0) std::swap(b, c);
        out.push_back(s.center + s.rotation * a);
        out.push_back(s.center + s.rotation * b);
        out.push_back(s.center + s.rotation * c);
    }

    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Bands between consecutive rings (height, radius) around the axis.
    void Rings(const std::vector<std::pair<float, float>>& rings) {
        constexpr float kTwoPi = 6.28318531f;
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            auto [h0, rho0] = rings[r];
            auto [h1, rho1] = rings[r + 1];
            if (std::fabs(h1 - h0) < 1e-6f && std::fabs(rho1 - rho0) < 1e-6f)
                continue;  // a sphere-like capsule
            for (int i = 0; i < kSlices; ++i) {
                float p0 = kTwoPi * float(i) / kSlices, p1 = kTwoPi * float(i + 1) / kSlices;
                Vector3 a = Around(h0, rho0, p0), b = Around(h0, rho0, p1);
                Vector3 c = Around(h1, rho1, p1), d = Around(h1, rho1, p0);
                if (rho0 <= 0)
                    Triangle(a, c, d);
                else if (rho1 <= 0)
                    Triangle(a, b, c);
                else
                    Quad(a, b, c, d);
            }
        }
    }
};

}  // namespace

void Collider::AppendWorldTriangles(std::vector<Vector3>& out) const {
    const WorldShape s = worldShape();
    constexpr float kHalfPi = 1.57079633f;
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            Emitter e{s, out, 1};
            Vector3 h = s.halfExtents;
            for (int face = 0; face < 3; ++face)
                for (float side : {-1.0f, 1.0f}) {
                    Vector3 n = e.Axis(face) * side;
                    Vector3 u = e.Axis((face + 1) % 3), v = e.Axis((face + 2) % 3);
                    auto corner = [&](float su, float sv) { return Vector3::Scale(n + u * su + v * sv, h); };
                    e.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
                }
            break;
        }
        case WorldShape::Kind::Sphere: {
            Emitter e{s, out, 1};
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= kSphereStacks; ++i) {
                float theta = 2.0f * kHalfPi * float(i) / kSphereStacks;
                rings.push_back({s.radius * std::cos(theta),
                                 i == 0 || i == kSphereStacks ? 0.0f : s.radius * std::sin(theta)});
            }
            e.Rings(rings);
            break;
        }
        case WorldShape::Kind::Capsule: {
            Emitter e{s, out, s.axis};
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= kCapStacks; ++i) {  // top cap, pole to equator
                float theta = kHalfPi * float(i) / kCapStacks;
                rings.push_back(
                    {s.halfHeight + s.radius * std::cos(theta), i == 0 ? 0.0f : s.radius * std::sin(theta)});
            }
            for (int i = 0; i <= kCapStacks; ++i) {  // bottom cap, equator to pole
                float theta = kHalfPi * float(i) / kCapStacks;
                rings.push_back({-s.halfHeight - s.radius * std::sin(theta),
                                 i == kCapStacks ? 0.0f : s.radius * std::cos(theta)});
            }
            e.Rings(rings);
            break;
        }
    }
}

}  // namespace engine
