// PhysicsWorld: the frame system that runs the physics of one World on Bullet. Created on demand by the
// first collider or rigidbody (world.GetSystem<PhysicsWorld>()). In each FixedStep phase it
//   1. brings bodies up to date with their transforms (kinematic ones move there, moved dynamic ones
//      are teleported, static colliders follow; scale and collider fields are re-read when changed),
//   2. applies the forces added since the last step,
//   3. advances Bullet by exactly one step of Time::fixedDeltaTime,
//   4. writes the transforms of the dynamic bodies that moved,
//   5. sends OnTriggerEnter for each pair (trigger, collider) that began to overlap in this step, to
//      the behaviours of both colliders' objects (and of their rigidbodies' objects), sorted by the
//      colliders' creation order. Behaviours get it whether enabled or not, as long as their object
//      is active. A pair needs a rigidbody on at least one side; colliders of one body never pair.
// Game code uses Rigidbody, the colliders and Physics (physics.h); this header is for the engine.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/world/frame_system.h"

namespace engine {

class World;
namespace physics_internal {
class WorldImpl;
}

class PhysicsWorld final : public FrameSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    unsigned phases() const override { return PhaseBit(FramePhase::FixedStep); }
    void RunPhase(FramePhase phase) override;
    void OnWorldShutdown() override;

    // One step of `seconds` (the frame loop passes Time::fixedDeltaTime).
    void Step(float seconds);
    // Brings the physics world up to date with moved transforms and changed colliders (queries do it).
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    void OverlapSphere(Vector3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& out);

    // Bullet objects in the world (bodies, static colliders, triggers): for tests and benchmarks.
    int objectCount() const;

    physics_internal::WorldImpl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace engine
