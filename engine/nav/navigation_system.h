// NavigationSystem: the frame system behind NavMeshSurface and NavMeshAgent. It builds a surface's mesh
// when its map is instantiated (before the map's Awake), keeps one crowd per mesh, and in the
// Navigation phase adopts outside transform writes, places waiting agents, moves every crowd by the
// frame's game time and writes the agents' transforms. Created on demand by the first surface or agent.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/world/frame_system.h"

namespace engine {

class World;
class NavMeshAgent;
class NavMeshSurface;
namespace nav {
class MeshInstance;
struct BuildConfig;
}  // namespace nav

class NavigationSystem final : public FrameSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    unsigned phases() const override { return PhaseBit(FramePhase::Navigation); }
    void RunPhase(FramePhase phase) override;
    void OnInstantiated(GameObject& root) override;
    void OnWorldShutdown() override;

    int meshCount() const { return int(meshes_.size()); }
    int agentCount() const { return int(agents_.size()); }

    // ---- engine internals ----
    // Replaces `surface`'s mesh by one built from world triangles; agents on the old one move over.
    bool Build(NavMeshSurface& surface, std::span<const float> vertices, std::span<const int> triangles,
               const nav::BuildConfig& config);
    void Release(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);     // enabled: try to place it at once
    void RemoveAgent(NavMeshAgent& agent);  // disabled or destroyed
    bool TryPlace(NavMeshAgent& agent);

private:
    nav::MeshInstance* MeshFor(const NavMeshAgent& agent) const;
    void Prepare(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float dt, bool upright);

    World& world_;
    std::vector<std::unique_ptr<nav::MeshInstance>> meshes_;  // oldest first
    std::vector<NavMeshAgent*> agents_;                       // every enabled agent
    uint64_t nextSequence_ = 1;
};

}  // namespace engine
