// Physics: the world-wide calls of the physics engine, acting on the current World: ray casts,
// overlap-sphere queries and gravity. Queries first bring the physics world up to date with every
// transform moved since the last step, so an object moved this frame is found where it now stands.
//
// Trigger colliders are ignored by queries unless QueryTriggerInteraction::Collide is passed.
// A ray starting inside a collider does not report that collider. Results point to live components
// and are valid for the rest of the frame (destruction happens at its end); keep Ref<T> beyond that.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/object/object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
    Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
    Vector3 point;                   // world point where the ray meets the collider's surface
    Vector3 normal;                  // unit surface normal there
    float distance = 0;              // from the ray's origin to `point`
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Rays are cut at this length (longer ones lose precision and gain nothing in a game level).
    static constexpr float kMaxRayDistance = 10000.0f;

    // The nearest non-trigger collider on a layer of `layerMask` along the ray, within maxDistance.
    // A zero direction or a negative distance hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Every collider on a layer of `layerMask` that touches or is inside the sphere, once per collider
    // (an object with two colliders inside appears twice), in collider creation order. Refs, so a caller
    // that destroys objects while it walks the list reads the ones gone as null.
    static std::vector<Ref<Collider>> OverlapSphere(
        Vector3 position, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same into `results` (cleared first), without allocating once it has grown; returns the count.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Units per second squared; default (0, -9.81, 0). Applies to every body with useGravity.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

}  // namespace engine
