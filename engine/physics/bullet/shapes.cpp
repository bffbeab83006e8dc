/*
 * Builds Bullet collision shapes from engine world shapes and changes their size without replacing
 * the object, so pointers held by a body stay valid. CreateShape and ResizeShape share the same
 * two size setters, so a resized box or capsule matches a new one of that size. A false from
 * ResizeShape sends the caller back to CreateShape. The volume and containment functions work on
 * the engine values alone and never touch a Bullet shape.
 */
#include "engine/physics/bullet/shapes.h"

#include <cmath>

namespace engine::physics_internal {

void SetBoxHalfExtents(btBoxShape& box, const btVector3& h) {
    // The margin is a fifth of the thinnest half extent, capped at 0.04, and the core shrinks by
    // as much, so core plus margin gives h again. For h = (1, 0.05, 1) the margin is 0.01 and the
    // core (0.99, 0.04, 0.99).
    btScalar margin = btMin(btScalar(0.04), h[h.minAxis()] * btScalar(0.2));
    box.btConvexInternalShape::setMargin(margin);  // the base call: btBoxShape's own keeps the old size
    box.setImplicitShapeDimensions(h - btVector3(margin, margin, margin));
}

void SetCapsuleSize(btCapsuleShape& capsule, btScalar radius, btScalar halfHeight) {
    btVector3 dims(radius, radius, radius);
    dims[capsule.getUpAxis()] = halfHeight;
    capsule.setImplicitShapeDimensions(dims);
    capsule.btConvexInternalShape::setMargin(radius);  // btCapsuleShape's own setMargin ignores it
}

std::unique_ptr<btCollisionShape> CreateShape(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // The constructor picks its own margin; this applies the rule that resizing uses.
            SetBoxHalfExtents(*box, ToBt(s.halfExtents));
            return box;
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case WorldShape::Kind::Capsule: {
            std::unique_ptr<btCapsuleShape> capsule;
            // Bullet takes the full length between the cap centres, without the caps.
            btScalar height = s.halfHeight * 2;
            if (s.axis == 0)
                capsule = std::make_unique<btCapsuleShapeX>(s.radius, height);
            else if (s.axis == 2)
                capsule = std::make_unique<btCapsuleShapeZ>(s.radius, height);
            else
                capsule = std::make_unique<btCapsuleShape>(s.radius, height);
            SetCapsuleSize(*capsule, s.radius, s.halfHeight);
            return capsule;
        }
    }
    return nullptr;
}

bool ResizeShape(btCollisionShape& shape, const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box:
            if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            SetBoxHalfExtents(static_cast<btBoxShape&>(shape), ToBt(s.halfExtents));
            return true;
        case WorldShape::Kind::Sphere:
            if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
            static_cast<btSphereShape&>(shape).setUnscaledRadius(s.radius);
            return true;
        case WorldShape::Kind::Capsule: {
            if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
            auto& capsule = static_cast<btCapsuleShape&>(shape);
            // The up axis is fixed when the capsule is constructed, so a new axis needs a new
            // object.
            if (capsule.getUpAxis() != s.axis) return false;
            SetCapsuleSize(capsule, s.radius, s.halfHeight);
            return true;
        }
    }
    return false;
}

float ShapeVolume(const WorldShape& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case WorldShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case WorldShape::Kind::Capsule:
            // The two caps form one sphere, and the cylinder between them is 2 * halfHeight long.
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius +
                   kPi * s.radius * s.radius * 2.0f * s.halfHeight;
    }
    return 0;
}

bool ShapeContainsLocal(const WorldShape& s, const btVector3& p) {
    // Strictly inside by a small tolerance: a ray that starts on a surface still reports it.
    constexpr btScalar kInset = btScalar(1e-4);
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return std::fabs(p.x()) < s.halfExtents.x - kInset &&
                   std::fabs(p.y()) < s.halfExtents.y - kInset && std::fabs(p.z()) < s.halfExtents.z - kInset;
        case WorldShape::Kind::Sphere:
            return p.length() < s.radius - kInset;
        case WorldShape::Kind::Capsule: {
            btVector3 q = p;
            // Reduces p to its offset from the capsule's core segment. With axis 1, halfHeight 1
            // and radius 0.5, (0.3, 1.2, 0) becomes (0.3, 0.2, 0), whose length 0.36 is inside.
            q[s.axis] = std::fabs(q[s.axis]) > s.halfHeight ? std::fabs(q[s.axis]) - s.halfHeight : 0;
            return q.length() < s.radius - kInset;
        }
    }
    return false;
}

}  // namespace engine::physics_internal
