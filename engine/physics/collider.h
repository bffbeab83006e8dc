// Collider: the shape of a scene object for physics (contacts, trigger volumes, ray and sphere queries)
// and for the navigation mesh. A collider is part of the nearest enabled Rigidbody on its object or an
// ancestor; without one it is static (and follows its transform if that moves). Several colliders under
// one Rigidbody form one compound body. Colliders follow their transform's scale, each axis clamped to
// at least 0.01 in magnitude, so an object shrunk to zero or mirrored stays a valid shape.
//
// The concrete shapes are BoxCollider, SphereCollider and CapsuleCollider (primitive_colliders.h).
// A collider takes part in physics while it is enabled and its object active in the hierarchy.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/object/behaviour.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_internal {
struct ShapeSlot;
class WorldImpl;
}  // namespace physics_internal

// A collider's shape as it stands in the world right now, scale applied and clamped.
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;        // world position of the shape's centre
    Quaternion rotation;   // world rotation of the shape's axes
    Vector3 halfExtents;   // Box: half the size along each of its axes
    float radius = 0;      // Sphere, Capsule
    float halfHeight = 0;  // Capsule: half the distance between the centres of its two caps
    int axis = 1;          // Capsule: 0, 1, 2 = its local X, Y, Z axis
};

class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)

    ~Collider() override;

    // A trigger reports OnTriggerEnter instead of colliding, and is ignored by queries unless they ask.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Surface material, combined with the other body's by averaging. Friction >= 0 (default 0.6),
    // bounciness 0..1 (default 0). A compound body uses its first collider's material.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The Rigidbody this collider belongs to, or null for a static collider. Before the collider has
    // joined the physics world (e.g. inside Instantiate, before Awake) it answers from the hierarchy.
    Rigidbody* attachedRigidbody() const;

    // The world-space shape, computed from the transform now (no physics step needed): what the
    // navigation mesh builder reads. Cheap (a few matrix reads).
    WorldShape worldShape() const;
    // The world-space axis-aligned box around the shape.
    Bounds bounds() const;
    // Appends the shape's surface as world-space triangles (three points each) facing outwards:
    // (v1 - v0) x (v2 - v0) points out of the shape, so a box's top face yields +Y normals.
    // Box: 12 triangles; sphere: 168; capsule: 192 (168 when it is a sphere). Works for disabled
    // colliders and templates too (it reads the transform, not the physics world).
    void AppendWorldTriangles(std::vector<Vector3>& out) const;

    // Creation order of colliders, used wherever physics reports several colliders (stable, unique).
    uint64_t creationOrder() const { return order_; }

    static void Describe(ClassBuilder<Collider>& c) {
        c.Field("isTrigger", &Collider::isTrigger_);
        c.Field("friction", &Collider::friction_);
        c.Field("bounciness", &Collider::bounciness_);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // The shape in world space from the subclass's own fields and `t`'s placement (clamped scale).
    virtual WorldShape ComputeWorldShape(const Transform& t) const = 0;
    // Subclass setters call this so the physics world rebuilds the shape before the next step or query.
    void MarkShapeChanged() { shapeChanged_ = true; }

private:
    friend class physics_internal::WorldImpl;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    uint64_t order_ = 0;
    bool shapeChanged_ = true;
    physics_internal::ShapeSlot* slot_ = nullptr;  // set while the collider is in the physics world
    PhysicsWorld* world_ = nullptr;
};

// Scale with each axis at least 0.01 in magnitude, sign kept: what colliders apply.
Vector3 ClampColliderScale(Vector3 scale);

}  // namespace engine
