// Small navigation scenes for the nav tests: a map root with a NavMeshSurface built from boxes and
// quads given in code, and helpers to run frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

namespace nav_test {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshBuildSource;
using engine::NavMeshSurface;
using engine::Vector3;

// A box with its top face at `top`, spanning x0..x1, z0..z1, one unit thick.
inline NavMeshBuildSource Slab(float x0, float x1, float z0, float z1, float top = 0) {
    return NavMeshBuildSource::AlignedBox({(x0 + x1) / 2, top - 0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0});
}

// A quad over x0..x1, z0..z1 whose height runs from y0 at x0 to y1 at x1, wound to face up.
inline NavMeshBuildSource Ramp(float x0, float x1, float z0, float z1, float y0, float y1) {
    return NavMeshBuildSource::Triangles({{x0, y0, z0}, {x0, y0, z1}, {x1, y1, z1}, {x1, y1, z0}},
                                         {0, 1, 2, 0, 2, 3});
}

inline NavMeshSurface* MakeMap(const char* name, const std::vector<NavMeshBuildSource>& geometry,
                               bool build = true) {
    GameObject* root = GameObject::Create(name);
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->agentRadius = 0.35f;
    if (build) {
        EXPECT_TRUE(surface->BuildNavMesh(geometry));
    }
    return surface;
}

inline NavMeshAgent* MakeAgent(const char* name, Vector3 at, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    return agent;
}

inline void RunSeconds(engine::World& world, float seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i)
        world.RunFrame(testing_support::kFrame);
}

inline float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace nav_test
