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

// A box whose half extents can change without a new shape. Its margin shrinks with it, so a box
// smaller than Bullet's default margin (0.04) keeps its true size.
class ResizableBox final : public btBoxShape {
public:
    explicit ResizableBox(const btVector3& halfExtents) : btBoxShape(halfExtents) {
        SetHalfExtents(halfExtents);
    }
    void SetHalfExtents(const btVector3& h) {
        btScalar smallest = h.minAxis() >= 0 ? h[h.minAxis()] : btScalar(0);
        btScalar margin = btMin(btScalar(0.04), smallest * btScalar(0.2));
        btConvexInternalShape::setMargin(margin);
        m_implicitShapeDimensions = h - btVector3(margin, margin, margin);
    }
};

// A capsule along axis 0/1/2 whose radius and half height (between the cap centres) can change.
class ResizableCapsule final : public btCapsuleShape {
public:
    ResizableCapsule(int axis, btScalar radius, btScalar halfHeight) {
        m_upAxis = axis;
        SetSize(radius, halfHeight);
    }
    void SetSize(btScalar radius, btScalar halfHeight) {
        m_implicitShapeDimensions.setValue(radius, radius, radius);
        m_implicitShapeDimensions[m_upAxis] = halfHeight;
        m_collisionMargin = radius;  // a capsule's whole radius is its margin
    }
};

// The Bullet shape for a world shape, sized (scale is already in it).
std::unique_ptr<btCollisionShape> CreateShape(const WorldShape& s);
// Resizes `shape` (made by CreateShape) to `s`; false when it cannot (other kind or axis): make a new one.
bool ResizeShape(btCollisionShape& shape, const WorldShape& s);
// Volume of a world shape (for the centre of mass of compound bodies).
float ShapeVolume(const WorldShape& s);
// True when `p` (in the shape's own frame, centred at its origin) is strictly inside it.
bool ShapeContainsLocal(const WorldShape& s, const btVector3& p);

}  // namespace engine::physics_internal
