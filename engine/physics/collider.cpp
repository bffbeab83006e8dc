/*
 * Ties a collider's place in the physics world to its enabled state: enabling looks up the
 * PhysicsWorld of its scene and joins, disabling or destruction leaves. Material setters store a
 * sanitised value and raise a flag for the next sync, while changing the trigger kind leaves and
 * rejoins at once. The shape and its bounds are computed from the transform on demand, so neither
 * needs the collider to have joined.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/world.h"

namespace engine {
namespace {
uint64_t g_nextColliderOrder = 1;
}

ENGINE_REGISTER_CLASS(Collider);

// Per axis, 0 becomes 0.01, -0.001 becomes -0.01, and NaN or infinity becomes 1.
Vector3 ClampColliderScale(Vector3 s) {
    auto clamp = [](float v) {
        if (!std::isfinite(v)) return 1.0f;
        float m = std::max(std::fabs(v), 0.01f);
        return v < 0 ? -m : m;
    };
    return {clamp(s.x), clamp(s.y), clamp(s.z)};
}

Collider::Collider() : order_(g_nextColliderOrder++) {}

Collider::~Collider() {
    // Still holding a slot here means OnDisable did not take it out, so teardown is passed and
    // other components stay untouched.
    if (slot_ && world_) world_->impl().RemoveCollider(*this, true);
}

void Collider::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene || !scene->world()) return;
    world_ = &scene->world()->GetSystem<PhysicsWorld>();
    if (!slot_) world_->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (slot_ && world_) world_->impl().RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (slot_ && world_) {
        // A trigger is an object of its own: leave and join again as the other kind.
        world_->impl().RemoveCollider(*this, false);
        world_->impl().AddCollider(*this);
    }
}

void Collider::SetFriction(float friction) {
    // NaN and infinity fall back to the default, and a negative value becomes 0.
    friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : 0.6f;
    MarkShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once joined, the body decides; for a trigger this is its owner, and for a static collider
    // null.
    if (slot_) return slot_->body->rigidbody;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

WorldShape Collider::worldShape() const {
    return ComputeWorldShape(*transform());
}

Bounds Collider::bounds() const {
    WorldShape s = worldShape();
    Bounds b;
    b.center = s.center;
    auto absRotate = [&](Vector3 h) {
        // Extents of a rotated box: |R| h.
        Vector3 ax = s.rotation * Vector3::right(), ay = s.rotation * Vector3::up(),
                az = s.rotation * Vector3::forward();
        // Half extents (2, 1, 1) turned 90 degrees about Y give (1, 1, 2).
        return Vector3{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                       std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                       std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
    };
    switch (s.kind) {
        case WorldShape::Kind::Box:
            b.extents = absRotate(s.halfExtents);
            break;
        case WorldShape::Kind::Sphere:
            b.extents = Vector3::one() * s.radius;
            break;
        case WorldShape::Kind::Capsule: {
            Vector3 axis =
                s.axis == 0 ? Vector3::right() : (s.axis == 1 ? Vector3::up() : Vector3::forward());
            // Cap centre offset, then the radius on every axis: upright with halfHeight 1 and
            // radius 0.5 gives (0.5, 1.5, 0.5).
            Vector3 d = s.rotation * axis * s.halfHeight;
            b.extents = Vector3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)} + Vector3::one() * s.radius;
            break;
        }
    }
    return b;
}

}  // namespace engine
