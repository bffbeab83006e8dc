/*
 * Static entry points that forward to the PhysicsWorld of the current World, looked up afresh on
 * each call. Queries and the gravity getter accept that there is none and answer with no hit, an
 * empty list or the default gravity. Setting gravity instead requires a World and goes through
 * GetSystem, so the value has somewhere to be stored.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace engine {
namespace {
// Without a physics world there is nothing to hit: queries do not create one.
PhysicsWorld* Existing() {
    World* w = World::Current();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Reset first, so a call without a physics world does not leave the previous cast's result in
    // hit.
    hit = RaycastHit{};
    PhysicsWorld* p = Existing();
    return p && p->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
    return Raycast(origin, direction, hit, maxDistance, layerMask, QueryTriggerInteraction::Ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Existing();
    // The null hit asks only whether something was struck.
    return p && p->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    OverlapSphereNonAlloc(position, radius, found, layerMask, triggers);
    return {found.begin(), found.end()};
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world check, so without a physics world the count is 0 rather than the
    // size of an old list.
    results.clear();
    if (PhysicsWorld* p = Existing()) p->OverlapSphere(position, radius, layerMask, triggers, results);
    return int(results.size());
}

Vector3 Physics::gravity() {
    PhysicsWorld* p = Existing();
    // Same value WorldImpl starts with, so the answer does not change when the physics world first
    // appears.
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 g) {
    // One bad component rejects the whole vector: (0, NaN, 0) leaves all three as they were.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("[PHYSICS] Physics::SetGravity: the value is not finite; gravity is unchanged");
        return;
    }
    World* w = World::Current();
    if (!w) {
        Log::Error("[PHYSICS] Physics::SetGravity with no world; create the World first");
        return;
    }
    w->GetSystem<PhysicsWorld>().SetGravity(g);
}

}  // namespace engine
