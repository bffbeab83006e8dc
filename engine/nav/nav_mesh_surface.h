// NavMeshSurface: put on a map's root, it owns that map's navigation mesh. The mesh is built when the
// map is instantiated, before any Awake of the new tree, so the map's agents find it when they wake;
// scenes built by code call BuildNavMesh() once their geometry is in place. Destroying the surface (or
// its map) destroys the mesh; agents on it wait to be placed again.
//
// Walkable geometry: every enabled, static, non-trigger collider on this object or below it, on an
// object active in the hierarchy — static meaning no enabled Rigidbody on the collider's object or
// any ancestor — whose object's layer is one of `walkableLayers` (by default "Default" (0) and
// "Walkable" (3)), skipping objects that carry a NavMeshAgent or lie below one. Of that geometry only
// faces pointing up, (v1 - v0) x (v2 - v0) within agentMaxSlope of +Y, can be walked on.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/nav_mesh_build_source.h"
#include "engine/object/component.h"

namespace engine {

namespace nav {
class MeshInstance;
}

class NavMeshSurface : public Component {
    ENGINE_CLASS(NavMeshSurface, Component)

    // The agent the mesh is built for, metres and degrees. Agents of another radius still use it.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;  // highest step walked up
    float agentMaxSlope = 45.0f;
    // Voxel sizes: smaller is more exact and slower to build (cost grows with area / cellSize^2).
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    std::vector<std::string> walkableLayers = {"Default", "Walkable"};

    // (Re)builds the mesh from the walkable geometry under this object plus `extra` (world space).
    // Agents on the old mesh are placed again on the new one. False, with a logged error naming the
    // object, when nothing walkable was found or the build failed; any old mesh is then removed.
    bool BuildNavMesh();
    bool BuildNavMesh(const std::vector<NavMeshBuildSource>& extra);
    void RemoveNavMesh();

    bool hasNavMesh() const { return mesh_ != nullptr; }
    int polygonCount() const;

    // The geometry BuildNavMesh would gather from colliders, appended to `out`.
    void CollectSources(std::vector<NavMeshBuildSource>& out) const;
    // The layer bit mask of walkableLayers; unknown names are logged and skipped.
    unsigned walkableLayerMask() const;

    static void Describe(ClassBuilder<NavMeshSurface>& c) {
        c.Field("agentRadius", &NavMeshSurface::agentRadius);
        c.Field("agentHeight", &NavMeshSurface::agentHeight);
        c.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
        c.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
        c.Field("cellSize", &NavMeshSurface::cellSize);
        c.Field("cellHeight", &NavMeshSurface::cellHeight);
        c.Field("walkableLayers", &NavMeshSurface::walkableLayers);
    }

    NavMeshSurface();
    ~NavMeshSurface() override;

    // ---- engine internals ----
    nav::MeshInstance* mesh() const { return mesh_; }
    void DetachMesh() { mesh_ = nullptr; }

private:
    friend class NavigationSystem;
    nav::MeshInstance* mesh_ = nullptr;  // owned by the NavigationSystem
};

}  // namespace engine
