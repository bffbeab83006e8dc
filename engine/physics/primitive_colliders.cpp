/*
 * Turns the local fields of a box, sphere or capsule into a world-space WorldShape. Setters store
 * what they get and call MarkShapeChanged; scale and size limits come in later, in
 * ComputeWorldShape, so the fields may hold zero, negative or non-finite sizes. Placed gives the
 * shape its pose, and Dim makes its dimensions usable.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/transform.h"

namespace engine {

ENGINE_REGISTER_CLASS(BoxCollider);
ENGINE_REGISTER_CLASS(SphereCollider);
ENGINE_REGISTER_CLASS(CapsuleCollider);

namespace {
// Bullet needs a little volume: dimensions below this (after scale) are raised to it.
constexpr float kMinDimension = 0.001f;

// The sign is dropped, so mirrored scales work: -2 gives 2, 0 gives 0.001, and so do NaN and
// infinity.
float Dim(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), kMinDimension) : kMinDimension;
}
float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

WorldShape Placed(const Transform& t, Vector3 center) {
    WorldShape s;
    s.center = t.TransformPoint(center);
    s.rotation = t.rotation();
    return s;
}
}  // namespace

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    MarkShapeChanged();
}
WorldShape BoxCollider::ComputeWorldShape(const Transform& t) const {
    Vector3 scale = ClampColliderScale(t.lossyScale());
    WorldShape s = Placed(t, center_);
    s.kind = WorldShape::Kind::Box;
    // Size 2 at scale 3 gives a half extent of 3. The minimum applies to the half, so the thinnest
    // box measures 0.002.
    s.halfExtents = {Dim(size_.x * scale.x * 0.5f), Dim(size_.y * scale.y * 0.5f),
                     Dim(size_.z * scale.z * 0.5f)};
    return s;
}

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}
WorldShape SphereCollider::ComputeWorldShape(const Transform& t) const {
    Vector3 scale = ClampColliderScale(t.lossyScale());
    WorldShape s = Placed(t, center_);
    s.kind = WorldShape::Kind::Sphere;
    s.radius = Dim(radius_ * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)));
    return s;
}

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("[PHYSICS] CapsuleCollider on " + name() + ": direction " + std::to_string(axis) +
                   " is not 0 (X), 1 (Y) or 2 (Z); using 1");
        axis = 1;
    }
    direction_ = axis;
    MarkShapeChanged();
}
// Describe binds direction_ itself, so loaded content bypasses SetDirection. Passing a bad value
// through it logs once and stores 1 before the base class enables the collider.
void CapsuleCollider::OnEnable() {
    if (direction_ < 0 || direction_ > 2) SetDirection(direction_);
    Collider::OnEnable();
}

WorldShape CapsuleCollider::ComputeWorldShape(const Transform& t) const {
    Vector3 scale = ClampColliderScale(t.lossyScale());
    int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;  // OnEnable reports a bad one
    float along = std::fabs(scale[axis]);
    // The modulo picks the two other axes: for axis 1 they are 2 and 0.
    float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    WorldShape s = Placed(t, center_);
    s.kind = WorldShape::Kind::Capsule;
    s.axis = axis;
    s.radius = Dim(radius_ * across);
    // Distance from the centre to the centre of a cap. At scale 1, height 2 and radius 0.5 give
    // 0.5; height 0.8 would give -0.1 and becomes 0.
    s.halfHeight = std::max(0.0f, std::fabs(height_) * along * 0.5f - s.radius);
    // Catches an infinite height; for NaN, max has already returned its first argument, 0.
    if (!std::isfinite(s.halfHeight)) s.halfHeight = 0;
    return s;
}

}  // namespace engine
