// Keeping Bullet in step with the transforms, and the fixed step itself.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics_internal {
namespace {

bool Finite(const WorldShape& s) {
    // One NaN or infinity makes its whole sum non-finite, so a single test covers each group.
    return std::isfinite(s.center.x + s.center.y + s.center.z) &&
           std::isfinite(s.rotation.x + s.rotation.y + s.rotation.z + s.rotation.w) &&
           std::isfinite(s.halfExtents.x + s.halfExtents.y + s.halfExtents.z + s.radius + s.halfHeight);
}

bool GeometryDiffers(const WorldShape& a, const WorldShape& b) {
    if (a.kind != b.kind || a.axis != b.axis) return true;
    // The tolerance is absolute (1e-5) up to size 1 and relative above it: a half extent of 200
    // must change by more than 0.002.
    auto differs = [](float x, float y) { return std::fabs(x - y) > 1e-5f * std::max(1.0f, std::fabs(x)); };
    switch (a.kind) {
        case WorldShape::Kind::Box:
            return differs(a.halfExtents.x, b.halfExtents.x) || differs(a.halfExtents.y, b.halfExtents.y) ||
                   differs(a.halfExtents.z, b.halfExtents.z);
        case WorldShape::Kind::Sphere:
            return differs(a.radius, b.radius);
        case WorldShape::Kind::Capsule:
            return differs(a.radius, b.radius) || differs(a.halfHeight, b.halfHeight);
    }
    return true;
}

bool PoseDiffers(const btTransform& a, const btTransform& b) {
    // Squared distance: 1e-10 means a shift of 1e-5 units.
    if ((a.getOrigin() - b.getOrigin()).length2() > btScalar(1e-10)) return true;
    // q and -q are the same rotation, hence the absolute value. The threshold is a turn of roughly
    // 0.05 degrees.
    return std::fabs(a.getRotation().dot(b.getRotation())) < btScalar(1) - btScalar(1e-7);
}

}  // namespace

void WorldImpl::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i)
        SyncBody(*bodies_[i]);
    // Replaced shapes must live until here: a body may point at its old shape until Rebuild has
    // swapped the new one in.
    retired_.clear();
}

void WorldImpl::SyncBody(BodySlot& b) {
    uint64_t version = b.transform->version();
    // Tells a real move from a mere rebuild; Place turns a static body kinematic only for the
    // former.
    bool moved = version != b.seenVersion;
    RefreshShapes(b);
    if (b.dirty) {
        // Rebuild comes first because it can change the centre of mass, from which Place computes
        // the pose.
        Rebuild(b);
        Place(b, moved);
    } else if (moved) {
        Place(b, true);
    }
    b.seenVersion = b.transform->version();
}

void WorldImpl::RefreshShapes(BodySlot& b) {
    for (auto& sp : b.shapes) {
        ShapeSlot& s = *sp;
        Collider& c = *s.collider;
        uint64_t version = s.transform->version();
        if (!c.shapeChanged_ && version == s.seenVersion) continue;
        s.seenVersion = version;
        // A solid collider on its body's own object that only moved or turned with it keeps its size and
        // its pose in the body's frame: nothing to re-read (the common case, every walker every step).
        Vector3 scale = s.transform->lossyScale();
        if (!c.shapeChanged_ && s.transform == b.transform && b.rigidbody && !b.trigger &&
            scale == s.seenScale)
            continue;
        if (c.shapeChanged_) b.dirty = true;  // material or fields
        c.shapeChanged_ = false;
        s.seenScale = scale;
        WorldShape ws = c.worldShape();
        if (!Finite(ws)) {
            Log::Error("[PHYSICS] " + c.name() +
                       ": its collider's placement is not a finite number; it is not updated");
            continue;
        }
        if (GeometryDiffers(s.world, ws)) {
            // Resize in place when the kind allows it; a new shape object means a re-add (Rebuild).
            if (ResizeShape(*s.shape, ws)) {
                b.resized = true;
            } else {
                retired_.push_back(std::move(s.shape));
                s.shape = CreateShape(ws);
            }
            b.dirty = true;
        }
        if (b.rigidbody && !b.trigger) {
            btTransform local = RelativePose(b, ws);
            if (PoseDiffers(local, s.local)) {
                s.local = local;
                b.dirty = true;
            }
        }
        s.world = ws;
    }
}

void WorldImpl::Step(float dt) {
    // Written this way round so that NaN is rejected along with zero and negative values.
    if (!(dt > 0)) return;
    SyncTransforms();
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        Rigidbody* rb = b.rigidbody;
        if (b.trigger || !rb) continue;
        btRigidBody* r = b.rigid();
        if (rb->hasMove_) {
            rb->hasMove_ = false;
            btTransform target = MakeTransform(rb->movePosition_, rb->moveRotation_);
            // Bullet's origin is the centre of mass, not the transform's position. With com (0, 1,
            // 0), an unrotated move to (5, 0, 0) puts the Bullet body at (5, 1, 0).
            target.setOrigin(target(b.com));
            r->setWorldTransform(target);
            if (b.motion == Motion::Dynamic) {
                // Moving the interpolation pose too makes this a jump. The kinematic branch leaves
                // it behind, so Bullet derives a velocity from the distance travelled.
                r->setInterpolationWorldTransform(target);
                r->activate(true);
            } else {
                b.moveWrite = true;  // a kinematic body travels there and writes its transform after
            }
            dynamics_.updateSingleAabb(r);
        }
        if (b.motion == Motion::Dynamic) ApplyPending(b);
    }

    // With zero substeps Bullet advances once by exactly dt and carries no remainder over.
    dynamics_.stepSimulation(dt, 0, dt);
    ++stepCount_;

    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        // From now on the last pose is a real starting point for kinematic travel; see Place.
        b.fresh = false;
        if (b.trigger || !b.rigidbody) continue;
        // Sleeping bodies are skipped, so their transforms are not written and keep their
        // versions.
        if (b.motion == Motion::Dynamic && b.rigid()->isActive()) {
            ClampSpin(b);
            WriteBack(b);
        } else if (b.moveWrite) {
            b.moveWrite = false;
            WriteBack(b);
        }
    }
    // Triggers follow their transforms, which the write-back may just have moved.
    for (size_t i = 0; i < triggers_.size(); ++i)
        SyncBody(*triggers_[i]);
    retired_.clear();
    // Runs after the triggers are placed. Delivery comes last because it calls game code, which
    // may add or remove bodies, and no loop over bodies_ is running by then.
    ScanTriggers();
    DispatchEnters();
}

void WorldImpl::ApplyPending(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    if (!rb.hasPending_) return;
    rb.hasPending_ = false;
    btRigidBody* r = b.rigid();
    r->activate(true);  // a sleeping body would drop all of it
    // The linear factor is 0 on frozen axes, so a queued push cannot move the body along them.
    r->setLinearVelocity(r->getLinearVelocity() + ToBt(rb.pendingVelocity_) * r->getLinearFactor());
    btVector3 angularImpulse = ToBt(rb.pendingAngularImpulse_);
    if (!angularImpulse.fuzzyZero()) {
        r->updateInertiaTensor();  // the body may have turned since the last step
        r->applyTorqueImpulse(angularImpulse);
    }
    r->setAngularVelocity(r->getAngularVelocity() + ToBt(rb.pendingAngularVelocity_) * r->getAngularFactor());
    rb.pendingVelocity_ = rb.pendingAngularImpulse_ = rb.pendingAngularVelocity_ = Vector3::zero();
    ClampSpin(b);
}

void WorldImpl::ClampSpin(BodySlot& b) {
    btRigidBody* r = b.rigid();
    btScalar limit = btMax(btScalar(0), btScalar(b.rigidbody->maxAngularVelocity_));
    btVector3 w = r->getAngularVelocity();
    btScalar len2 = w.length2();
    // Scales the spin down and keeps its axis: (6, 8, 0) has length 10, so a limit of 7 gives
    // (4.2, 5.6, 0).
    if (len2 > limit * limit) r->setAngularVelocity(len2 > 0 ? w * (limit / std::sqrt(len2)) : w);
}

void WorldImpl::WriteBack(BodySlot& b) {
    const btTransform& w = b.rigid()->getWorldTransform();
    // The inverse of BodyPose: takes the rotated centre-of-mass offset off again to get the
    // transform's position.
    btVector3 origin = w.getOrigin() - w.getBasis() * b.com;
    b.transform->SetPositionAndRotation(FromBt(origin), FromBt(w.getRotation()));
    // Record what we wrote, so the next sync does not take it for game code moving the body.
    b.seenVersion = b.transform->version();
    // Colliders on child objects moved along with the body; without this the next RefreshShapes
    // would recompute each of them.
    for (auto& s : b.shapes)
        s->seenVersion = s->transform->version();
}

}  // namespace engine::physics_internal
