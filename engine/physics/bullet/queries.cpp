// Ray casts and overlap-sphere queries.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics_internal {
namespace {

// A layer outside 0 to 31 matches no mask, which also keeps the shift in range. A mask of -1
// selects every layer; with mask 32, layer 5 gives (32 >> 5) & 1 = 1.
bool OnMask(const ShapeSlot& s, int layerMask) {
    int layer = s.collider->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((unsigned(layerMask) >> unsigned(layer)) & 1u);
}

// Coarse test per body. Layers are left to OnMask on the reported shape, because the shapes of one
// body can sit on different layers.
bool Queryable(const btBroadphaseProxy* proxy, bool triggers) {
    const BodySlot* b = WorldImpl::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return b && !b->shapes.empty() && (triggers || !b->trigger);
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    btVector3 from;
    int layerMask;
    bool triggers;
    ShapeSlot* best = nullptr;
    btVector3 normal{0, 1, 0};

    RayCallback(const btVector3& f, int mask, bool t) : from(f), layerMask(mask), triggers(t) {}

    // Replaces Bullet's own group and mask test, so only the rules here decide what the ray can
    // hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, triggers); }

    // Keeps the nearest accepted shape. A rejected hit leaves m_closestHitFraction as it was, so
    // that a shape farther along the ray can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a compound body Bullet passes the child index in m_triangleIndex; -1 serves when no
        // shape info comes.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ShapeSlot* s = WorldImpl::ShapeAt(r.m_collisionObject, index);
        if (!s || !OnMask(*s, layerMask)) return m_closestHitFraction;
        // A ray that starts inside a collider does not see it, whatever Bullet's convex cast reports.
        if (ShapeContainsLocal(s->world, WorldImpl::ShapePose(*s).invXform(from)))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = s;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int layerMask;
    bool triggers;
    std::vector<ShapeSlot*>& out;

    OverlapCallback(const btCollisionObject* p, int mask, bool t, std::vector<ShapeSlot*>& o)
        : probe(p), layerMask(mask), triggers(t), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, triggers); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the two shapes; one of up to 1e-4 still counts as
        // overlap.
        if (cp.getDistance() > btScalar(1e-4)) return 0;
        // The probe can arrive on either side, so the object and child index are taken from the
        // other one.
        bool probeFirst = w0->getCollisionObject() == probe;
        ShapeSlot* s = WorldImpl::ShapeAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                          probeFirst ? index1 : index0);
        if (s && OnMask(*s, layerMask)) out.push_back(s);
        return 0;
    }
};

}  // namespace

// Without a compound the index is ignored, as it may be -1 or a mesh triangle number. In a
// compound it must name a child, otherwise the result is null.
ShapeSlot* WorldImpl::ShapeAt(const btCollisionObject* object, int index) {
    BodySlot* b = BodyOf(object);
    if (!b || b->shapes.empty()) return nullptr;
    if (!b->useCompound) return b->shapes.front().get();
    return index >= 0 && size_t(index) < b->shapes.size() ? b->shapes[size_t(index)].get() : nullptr;
}

btTransform WorldImpl::ShapePose(const ShapeSlot& s) {
    const BodySlot& b = *s.body;
    const btTransform& pose = b.object->getWorldTransform();
    if (!b.useCompound) return pose;
    btTransform child = s.local;
    // Children of a compound sit at their local origin less com: local x 2 with com x 0.5 puts the
    // child at 1.5 before the body's pose is applied.
    child.setOrigin(child.getOrigin() - b.com);
    return pose * child;
}

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers, RaycastHit* hit) {
    if (!std::isfinite(origin.x + origin.y + origin.z) ||
        !std::isfinite(direction.x + direction.y + direction.z)) {
        Log::Error("[PHYSICS] Raycast: the origin or direction is not a finite number; nothing is hit");
        return false;
    }
    float length = direction.magnitude();
    // Written as a negation so that a NaN distance is refused as well; an infinite one passes and
    // is cut to kMaxRayDistance below.
    if (length < 1e-6f || !(maxDistance > 0)) return false;
    Vector3 dir = direction / length;
    float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
    RayCallback cb(from, layerMask, triggers == QueryTriggerInteraction::Collide);
    dynamics_.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        const BodySlot& b = *cb.best->body;
        hit->collider = cb.best->collider;
        hit->rigidbody = b.rigidbody;
        hit->transform = b.rigidbody ? b.rigidbody->transform() : hit->collider->transform();
        // The fraction refers to the clamped ray: 0.2 of a 50 unit ray gives 10.
        hit->distance = float(cb.m_closestHitFraction) * distance;
        hit->point = origin + dir * hit->distance;
        btVector3 n = cb.normal.fuzzyZero() ? -ToBt(dir) : cb.normal.normalized();
        hit->normal = FromBt(n);
    }
    return true;
}

void WorldImpl::OverlapSphere(Vector3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                              std::vector<Collider*>& out) {
    // Cleared before the checks, so a refused query leaves an empty list, not old results.
    out.clear();
    if (!std::isfinite(centre.x + centre.y + centre.z) || !std::isfinite(radius)) {
        Log::Error("[PHYSICS] OverlapSphere: the centre or radius is not a finite number; nothing is found");
        return;
    }
    if (radius < 0) return;
    SyncTransforms();
    // A radius of zero is accepted and becomes a probe of 1e-4; negative ones returned above.
    probeShape_.setUnscaledRadius(btMax(btScalar(radius), btScalar(1e-4)));
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    found_.clear();
    OverlapCallback cb(&probe_, layerMask, triggers == QueryTriggerInteraction::Collide, found_);
    dynamics_.contactTest(&probe_, cb);
    // One entry per collider (a pair may report several points), in collider creation order.
    std::sort(found_.begin(), found_.end(), [](const ShapeSlot* a, const ShapeSlot* b) {
        return a->collider->order_ < b->collider->order_;
    });
    // unique drops only neighbours, so it depends on the sort above to bring repeats together.
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    for (ShapeSlot* s : found_)
        out.push_back(s->collider);
}

}  // namespace engine::physics_internal
