// Bullet shapes that can be resized in place, and conversions between engine and Bullet values.
// Private to engine/physics: includes Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"

namespace engine::physics_internal {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Boxes and capsules are resized in place through their implicit dimensions (no subclass, so Bullet's
// own vtables are used). A box's margin shrinks with it, so a box smaller than Bullet's default margin
// (0.04) keeps its true size; a capsule's whole radius is its margin.
void SetBoxHalfExtents(btBoxShape& box, const btVector3& halfExtents);
void SetCapsuleSize(btCapsuleShape& capsule, btScalar radius, btScalar halfHeight);

// The Bullet shape for a world shape, sized (scale is already in it).
std::unique_ptr<btCollisionShape> CreateShape(const WorldShape& s);
// Resizes `shape` (made by CreateShape) to `s`; false when it cannot (other kind or axis): make a new one.
bool ResizeShape(btCollisionShape& shape, const WorldShape& s);
// Volume of a world shape (for the centre of mass of compound bodies).
float ShapeVolume(const WorldShape& s);
// True when `p` (in the shape's own frame, centred at its origin) is strictly inside it.
bool ShapeContainsLocal(const WorldShape& s, const btVector3& p);

}  // namespace engine::physics_internal
