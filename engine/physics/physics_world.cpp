/*
 * Puts a thin shell around WorldImpl, which does the stepping, syncing and queries. The frame loop
 * comes in through RunPhase, which turns a FixedStep phase into one Step; engine code can also
 * step, sync or query directly.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet/world_impl.h"
#include "engine/world/world.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), impl_(std::make_unique<physics_internal::WorldImpl>(world)) {}

// Defined here because deleting impl_ needs the complete WorldImpl, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::RunPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) impl_->Step(float(world_.time().fixedDeltaTime));
}

// Empties impl_ but keeps the object, so a later call still has a WorldImpl to reach.
void PhysicsWorld::OnWorldShutdown() {
    impl_->Clear();
}

void PhysicsWorld::Step(float seconds) {
    impl_->Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->SetGravity(g);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    return impl_->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

void PhysicsWorld::OverlapSphere(Vector3 centre, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    impl_->OverlapSphere(centre, radius, layerMask, triggers, out);
}

int PhysicsWorld::objectCount() const {
    return impl_->objectCount();
}

}  // namespace engine
