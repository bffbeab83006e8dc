// One built navigation mesh with its query and its crowd: what a NavMeshSurface owns through the
// NavigationSystem. Internal to engine/nav (it includes Detour).
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {
class NavMeshAgent;
}

namespace engine::nav {

class MeshInstance {
public:
    // Takes ownership of `mesh`.
    MeshInstance(dtNavMesh* mesh, float heightOffset, float maxAgentRadius, NavMeshSurface* owner,
                 uint64_t sequence);
    ~MeshInstance();  // the agents still on it are left unplaced
    MeshInstance(const MeshInstance&) = delete;
    MeshInstance& operator=(const MeshInstance&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    NavMeshSurface* owner() const { return owner_.get(); }
    uint64_t sequence() const { return sequence_; }
    float heightOffset() const { return heightOffset_; }
    int polygonCount() const;

    // Adds the agent at the mesh point nearest `feet` (world, ground level). False when none is in reach.
    bool Place(NavMeshAgent& agent, Vector3 feet);
    // Moves a placed agent in place to the mesh point nearest `feet`, keeping its slot and destination.
    bool Reposition(NavMeshAgent& agent, Vector3 feet);
    void Remove(NavMeshAgent& agent);
    bool RequestTarget(NavMeshAgent& agent, Vector3 target);
    void ResetTarget(NavMeshAgent& agent);
    // Sends the agent's parameters to the crowd when they changed, `maxSpeed` already capped.
    void PushParams(NavMeshAgent& agent, float maxSpeed);
    void Update(float dt) { crowd_->update(dt, nullptr); }

    const dtCrowdAgent& agent(const NavMeshAgent& a) const;
    // Agents currently on the mesh, indexed by crowd slot (null for free slots).
    const std::vector<NavMeshAgent*>& slots() const { return slots_; }

private:
    // The mesh point nearest `point` (engine coordinates) within `ext`, and its polygon.
    bool FindNearest(Vector3 point, const float ext[3], dtPolyRef& ref, float out[3]) const;
    // The same for an agent standing at `feet`, searched within its own size.
    bool FindAgentSpot(const NavMeshAgent& a, Vector3 feet, dtPolyRef& ref, float out[3]) const;
    void Grow();

    dtNavMesh* mesh_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    float heightOffset_ = 0;
    float maxAgentRadius_ = 0.5f;
    Ref<NavMeshSurface> owner_;
    uint64_t sequence_ = 0;
    std::vector<NavMeshAgent*> slots_;
    int count_ = 0;
};

}  // namespace engine::nav
