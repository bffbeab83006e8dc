// Bodies joining and leaving, kinematic switches and shape rebuilds.
#include "engine/physics/bullet/world_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/world/world.h"

namespace engine::physics_internal {
namespace {

// Broadphase groups: the motion type of a body, so that pairs Bullet would compute for nothing
// (static or kinematic against static or kinematic) are never made. Triggers pair with nothing: their
// overlaps are found by a contact test after each step.
constexpr int kGroupDynamic = 1, kGroupStatic = 2, kGroupKinematic = 4, kGroupTrigger = 8;

// Bullet stores the group when a body is added, so Insert passes it in and Rebuild compares it
// with the stored one to see whether the body must be re-added. A Rigidbody without solid
// colliders gets 0 here and in MaskOf, and pairs with nothing.
int GroupOf(const BodySlot& b) {
    if (b.trigger) return kGroupTrigger;
    if (b.shapes.empty()) return 0;
    switch (b.motion) {
        case Motion::Dynamic:
            return kGroupDynamic;
        case Motion::Kinematic:
            return kGroupKinematic;
        case Motion::Static:
            return kGroupStatic;
    }
    return 0;
}

// Bullet keeps a pair when each side's group is in the other's mask. Dynamic (group 1, mask 7)
// against static (group 2, mask 1) passes both ways; static against kinematic fails at once, since
// 2 & 1 is 0.
int MaskOf(const BodySlot& b) {
    if (b.trigger || b.shapes.empty()) return 0;
    return b.motion == Motion::Dynamic ? (kGroupDynamic | kGroupStatic | kGroupKinematic) : kGroupDynamic;
}

// Frictions of 0.2 and 0.6 combine to 0.4 here, where a product would give 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bullet damps by (1 - d)^dt per step; drag means v / (1 + drag * dt) per step.
btScalar DampingFor(float drag, float dt) {
    // Written as !(x > 0) so that NaN also ends here, and a zero dt never reaches the division
    // below.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 the right side is
    // 0.980, its 50th power about 0.372, so d is about 0.628.
    return btClamped(btScalar(1) - std::pow(btScalar(1) / (btScalar(1) + drag * dt), btScalar(1) / dt),
                     btScalar(0), btScalar(1));
}

bool IsIdentity(const btQuaternion& q) {
    // For a unit quaternion w is the cosine of half the angle, and q and -q are the same rotation,
    // hence the absolute value. The tolerance admits turns up to about 0.16 degrees.
    return std::fabs(q.w()) > btScalar(1) - btScalar(1e-6);
}

}  // namespace

WorldImpl::WorldImpl(World& world) : world_(world) {
    dynamics_.setGravity(ToBt(gravity_));
    dynamics_.setForceUpdateAllAabbs(false);
    // These two hooks are process-wide globals in Bullet, not settings of dynamics_, so they
    // affect any other Bullet world in the process as well.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    probe_.setCollisionShape(&probeShape_);
}

WorldImpl::~WorldImpl() {
    // bodies_ is declared after dynamics_ and would be destroyed before it, leaving the Bullet
    // world with dangling object pointers. Clear takes the objects out first.
    Clear();
}

// Each body is withdrawn before it is freed, and the components' back pointers are nulled, so a
// later RemoveCollider or RemoveRigidbody finds nothing to do and returns.
void WorldImpl::Clear() {
    for (auto& b : bodies_) {
        Withdraw(*b);
        for (auto& s : b->shapes)
            s->collider->slot_ = nullptr;
        // For a trigger, rigidbody names its owner, whose body_ points at a different slot; that
        // slot clears it on its own turn.
        if (b->rigidbody && !b->trigger) b->rigidbody->body_ = nullptr;
    }
    bodies_.clear();
    triggers_.clear();
    retired_.clear();
    pairs_.clear();
    previousPairs_.clear();
    enters_.clear();
}

// ---- bodies ---------------------------------------------------------------------------------------

BodySlot& WorldImpl::NewBody(Transform* t, Rigidbody* rb, Motion motion, bool trigger) {
    auto b = std::make_unique<BodySlot>();
    b->transform = t;
    b->rigidbody = rb;
    b->motion = motion;
    b->trigger = trigger;
    if (trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b->object = std::move(o);
    } else {
        // Mass 0 makes the body static, which is what a lone solid collider needs; AddRigidbody
        // switches its own body with SetMotion afterwards. The empty shape stands in until Rebuild
        // picks the real one. There is no motion state, so poses are written to the body directly.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape_);
        auto r = std::make_unique<btRigidBody>(info);
        r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r->setSleepingThresholds(btScalar(0.1), btScalar(0.1));
        b->object = std::move(r);
    }
    // BodyOf reads this pointer back. The slot lives on the heap, so its address holds when
    // bodies_ grows or is reordered.
    b->object->setUserPointer(b.get());
    b->seenVersion = t->version();
    b->joinedStep = stepCount_;
    b->index = bodies_.size();
    BodySlot& ref = *b;
    bodies_.push_back(std::move(b));
    if (trigger) triggers_.push_back(&ref);
    return ref;
}

// Frees the slot, so b must not be used afterwards. It leaves the Rigidbody's and colliders' back
// pointers alone: callers clear or reassign those.
void WorldImpl::DeleteBody(BodySlot& b) {
    Withdraw(b);
    if (b.trigger) triggers_.erase(std::find(triggers_.begin(), triggers_.end(), &b));
    size_t i = b.index;
    // The last body fills the gap, so removal needs no shifting. Deleting index 1 of 4 moves body
    // 3 to index 1 and updates its stored index.
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

void WorldImpl::Insert(BodySlot& b) {
    if (b.inWorld) return;
    if (b.trigger) {
        dynamics_.addCollisionObject(b.object.get(), GroupOf(b), MaskOf(b));
        // Nothing pairs with a trigger, and it is placed by hand: no AABB refresh in every step.
        b.object->forceActivationState(ISLAND_SLEEPING);
    } else {
        dynamics_.addRigidBody(b.rigid(), GroupOf(b), MaskOf(b));
        ApplyGravity(b);
    }
    b.inWorld = true;
}

// Removing the object also drops its broadphase proxy with its pairs and cached contacts. Does
// nothing for a body already out, so callers need not check.
void WorldImpl::Withdraw(BodySlot& b) {
    if (!b.inWorld) return;
    if (b.trigger)
        dynamics_.removeCollisionObject(b.object.get());
    else
        dynamics_.removeRigidBody(b.rigid());
    b.inWorld = false;
}

void WorldImpl::CleanPairs(BodySlot& b) {
    // A body outside the world has no proxy and nothing to clean. The pairs themselves survive;
    // their collision algorithms and contacts are freed and built anew in the next step.
    if (btBroadphaseProxy* proxy = b.object->getBroadphaseHandle())
        dynamics_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
}

// Bullet stores gravity as a force, acceleration times mass, so the mass must be set before this
// call. Triggers have no rigid body and are skipped.
void WorldImpl::ApplyGravity(BodySlot& b) {
    btRigidBody* r = b.rigid();
    if (!r) return;
    bool on = b.rigidbody && b.rigidbody->useGravity_;
    r->setGravity(on ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void WorldImpl::SetGravity(Vector3 g) {
    gravity_ = g;
    dynamics_.setGravity(ToBt(g));
    for (auto& b : bodies_) {
        // Kinematic bodies can be skipped: if one turns dynamic later, it is re-added through
        // Insert, which applies the gravity of that moment.
        if (b->trigger || b->motion != Motion::Dynamic) continue;
        ApplyGravity(*b);
        // A sleeping body would otherwise ignore the new gravity and stay where it rests.
        b->rigid()->activate(true);
    }
}

// Must not be called for a trigger, whose rigid() is null. The body comes out at rest: velocities
// and forces are dropped, not carried into the new mode.
void WorldImpl::SetMotion(BodySlot& b, Motion m) {
    btRigidBody* r = b.rigid();
    bool was = b.inWorld;
    Withdraw(b);
    // Insert derives group and mask from this field, so it has to change before the body is
    // re-added. A body that was not in the world stays out until Rebuild inserts it.
    b.motion = m;
    int flags = r->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->clearForces();
    if (m == Motion::Dynamic) {
        btScalar mass = b.rigidbody ? b.rigidbody->mass_ : 1;
        // Fallback for a body with no solid collider: mass 2 gives 0.2 per axis. Bullet reads zero
        // inertia as infinite, and the body could then never be turned.
        btVector3 inertia(mass * btScalar(0.1), mass * btScalar(0.1), mass * btScalar(0.1));
        if (r->getCollisionShape() != &emptyShape_)
            r->getCollisionShape()->calculateLocalInertia(mass, inertia);
        r->setMassProps(mass, inertia);
        r->setCollisionFlags(flags);
        r->updateInertiaTensor();
        r->forceActivationState(ACTIVE_TAG);  // also lifts DISABLE_DEACTIVATION
        r->setDeactivationTime(0);
    } else {
        r->setMassProps(0, btVector3(0, 0, 0));  // sets CF_STATIC_OBJECT: replaced just below
        r->setCollisionFlags(flags | (m == Motion::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                             : btCollisionObject::CF_STATIC_OBJECT));
        r->forceActivationState(m == Motion::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    r->setInterpolationWorldTransform(r->getWorldTransform());
    r->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.fresh = true;
    if (was) Insert(b);
}

// ---- colliders ------------------------------------------------------------------------------------

Rigidbody* WorldImpl::FindRigidbody(const Collider& c) const {
    // The search starts at the collider's own object. A Rigidbody whose body_ is null is not in
    // the world and is passed over, which lets RemoveRigidbody look for the next owner by clearing
    // body_ first.
    for (const Transform* t = c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

btTransform WorldImpl::RelativePose(const BodySlot& b, const WorldShape& ws) const {
    // Built from position and rotation alone, without scale. With an unrotated body at (10, 0, 0)
    // and a shape centred at (10, 2, 0), the result is (0, 2, 0).
    btTransform body = MakeTransform(b.transform->position(), b.transform->rotation());
    return body.inverseTimes(MakeTransform(ws.center, ws.rotation));
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.slot_) return;
    auto s = std::make_unique<ShapeSlot>();
    s->collider = &c;
    s->transform = c.transform();
    // The pointer stays valid while ownership of the slot passes from body to body, and a non-null
    // slot_ is what marks a collider as being in the world.
    c.slot_ = s.get();
    AttachShape(std::move(s));
}

// Takes new slots as well as ones detached from another body, so shape and versions are read
// afresh. A solid collider under a Rigidbody joins that body; a trigger or a lone solid gets a
// body of its own.
void WorldImpl::AttachShape(std::unique_ptr<ShapeSlot> sp) {
    ShapeSlot& s = *sp;
    Collider& c = *s.collider;
    s.world = c.worldShape();
    s.seenVersion = s.transform->version();
    s.seenScale = s.transform->lossyScale();
    c.shapeChanged_ = false;
    // A shape that cannot be resized in place is replaced, and the old one is freed immediately.
    // That is possible because the slot belongs to no body at this point.
    if (!s.shape || !ResizeShape(*s.shape, s.world)) s.shape = CreateShape(s.world);
    Rigidbody* rb = FindRigidbody(c);
    if (!c.isTrigger_ && rb) {
        BodySlot& b = *rb->body_;
        s.body = &b;
        s.local = RelativePose(b, s.world);
        b.shapes.push_back(std::move(sp));
        b.dirty = true;  // rebuilt before the next step or query
        return;
    }
    BodySlot& b = NewBody(c.transform(), rb, Motion::Static, c.isTrigger_);
    s.body = &b;
    // The shape must be in the list before Rebuild and Place, which both read shapes.front() for a
    // body of this kind.
    b.shapes.push_back(std::move(sp));
    Rebuild(b);
    Place(b, false);
}

// Hands the slot back alive but leaves the collider's slot_ set: the caller either attaches the
// slot again or clears the pointer.
std::unique_ptr<ShapeSlot> WorldImpl::DetachShape(ShapeSlot& s) {
    BodySlot& b = *s.body;
    auto it = std::find_if(b.shapes.begin(), b.shapes.end(), [&](auto& p) { return p.get() == &s; });
    std::unique_ptr<ShapeSlot> out = std::move(*it);
    b.shapes.erase(it);
    out->body = nullptr;
    if (b.trigger || !b.rigidbody) {
        DeleteBody(b);  // the body was this collider alone
        return out;
    }
    // Leave nothing in Bullet pointing at the shape; the rest is rebuilt before the next step or query.
    btRigidBody* r = b.rigid();
    if (b.useCompound) {
        b.compound->removeChildShape(out->shape.get());
    } else if (r->getCollisionShape() == out->shape.get()) {
        // The pairs were built for this shape, so the body leaves the world with it. It stays out
        // until Rebuild inserts it again.
        Withdraw(b);
        r->setCollisionShape(&emptyShape_);
    }
    b.dirty = true;
    return out;
}

void WorldImpl::RemoveCollider(Collider& c, bool teardown) {
    (void)teardown;  // detaching a collider reads no other component either way
    if (!c.slot_) return;
    std::unique_ptr<ShapeSlot> s = DetachShape(*c.slot_);
    c.slot_ = nullptr;
    ForgetPairs(c.order_);
}

// ---- rigidbodies ----------------------------------------------------------------------------------

void WorldImpl::AddRigidbody(Rigidbody& rb) {
    if (rb.body_) return;
    Motion m = rb.isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
    BodySlot& b = NewBody(rb.transform(), &rb, m, false);
    // Set before the loop below, because FindRigidbody ignores a Rigidbody without a body and
    // would never return this one.
    rb.body_ = &b;
    rb.hasPending_ = false;
    rb.pendingVelocity_ = rb.pendingAngularImpulse_ = rb.pendingAngularVelocity_ = Vector3::zero();
    rb.hasMove_ = false;
    SetMotion(b, m);
    // Colliders already in the world below this object now belong to it, unless a nearer body owns them.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(false)) {
        // Skips colliders that are not in the world, already sit on this body, or have a nearer
        // Rigidbody between them and this one.
        if (!c->slot_ || c->slot_->body == &b || FindRigidbody(*c) != &rb) continue;
        if (c->slot_->body->trigger) {
            // A trigger keeps its own Bullet object and overlap history; a change of owner is all
            // it needs.
            c->slot_->body->rigidbody = &rb;
            continue;
        }
        // Moves the collider off its static body or a body further up. ForgetPairs is not called,
        // so overlaps that continue are not reported as new entries.
        AttachShape(DetachShape(*c->slot_));
    }
    Rebuild(b);
    Place(b, false);
}

void WorldImpl::RemoveRigidbody(Rigidbody& rb, bool teardown) {
    BodySlot* b = rb.body_;
    if (!b) return;
    // Cleared first so that the FindRigidbody calls below, direct or through AttachShape, skip
    // this Rigidbody and find the next one up.
    rb.body_ = nullptr;
    for (BodySlot* t : triggers_)
        if (t->rigidbody == &rb) t->rigidbody = teardown ? nullptr : FindRigidbody(*t->shapes[0]->collider);
    // The slots are moved out so they outlive the body. DeleteBody then takes it out of Bullet
    // before any of their shapes is resized, replaced or freed.
    std::vector<std::unique_ptr<ShapeSlot>> orphans = std::move(b->shapes);
    b->shapes.clear();
    DeleteBody(*b);
    for (auto& s : orphans) {
        s->body = nullptr;
        Collider& c = *s->collider;
        // A collider going away with its body (deactivated or destroyed with it) just leaves; the
        // others join the next body up, or become static.
        if (!teardown && c.isActiveAndEnabled() && !c.IsDestroyPending()) {
            AttachShape(std::move(s));
        } else {
            c.slot_ = nullptr;
            if (!teardown) ForgetPairs(c.order_);
        }
    }
}

void WorldImpl::SetKinematic(Rigidbody& rb, bool on) {
    if (!rb.body_) return;
    SetMotion(*rb.body_, on ? Motion::Kinematic : Motion::Dynamic);
    rb.body_->dirty = true;  // damping, CCD and mass properties for the new mode
}

// ---- rebuild and placement ------------------------------------------------------------------------

void WorldImpl::Rebuild(BodySlot& b) {
    b.dirty = false;
    if (b.trigger) {
        btCollisionShape* shape = b.shapes.front()->shape.get();
        if (b.object->getCollisionShape() != shape) {
            Withdraw(b);
            b.object->setCollisionShape(shape);
        }
        b.resized = false;  // nothing pairs with a trigger
        b.object->setWorldTransform(BodyPose(b));
        Insert(b);
        return;
    }
    btRigidBody* r = b.rigid();
    btCollisionShape* shape = &emptyShape_;
    b.useCompound = false;
    if (!b.rigidbody) {
        shape = b.shapes.front()->shape.get();
    } else if (b.shapes.size() == 1 && IsIdentity(b.shapes.front()->local.getRotation())) {
        shape = b.shapes.front()->shape.get();
        // Putting the body's origin on the shape's centre makes a child offset unnecessary, so the
        // shape can be used without a compound.
        b.com = b.shapes.front()->local.getOrigin();
    } else if (!b.shapes.empty()) {
        // Centre of mass: the volume-weighted centre of the colliders.
        btVector3 sum(0, 0, 0);
        btScalar volume = 0;
        for (auto& s : b.shapes) {
            // The floor keeps the total above zero for shapes without volume, so the division
            // below stays defined.
            btScalar v = btMax(btScalar(ShapeVolume(s->world)), btScalar(1e-9));
            sum += s->local.getOrigin() * v;
            volume += v;
        }
        // Volume 1 at x = 0 and volume 3 at x = 4 give a centre at x = 3; the children then sit at
        // -3 and +1 from it.
        b.com = sum / volume;
        if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, int(b.shapes.size()));
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        for (auto& s : b.shapes) {
            btTransform child = s->local;
            child.setOrigin(child.getOrigin() - b.com);
            b.compound->addChildShape(child, s->shape.get());
        }
        shape = b.compound.get();
        b.useCompound = true;
    } else {
        b.com.setZero();
    }

    btBroadphaseProxy* proxy = r->getBroadphaseHandle();
    bool filterChanged =
        proxy && (proxy->m_collisionFilterGroup != GroupOf(b) || proxy->m_collisionFilterMask != MaskOf(b));
    if (r->getCollisionShape() != shape || filterChanged) Withdraw(b);
    r->setCollisionShape(shape);
    // A body withdrawn just above has lost its pairs already, so cleaning matters only for one
    // that stayed in.
    if (b.resized && b.inWorld) CleanPairs(b);
    b.resized = false;

    if (!b.shapes.empty()) {
        // Bullet keeps one friction and one restitution per body, so the first collider's values
        // stand for all of them.
        const Collider& first = *b.shapes.front()->collider;
        r->setFriction(first.friction_);
        r->setRestitution(first.bounciness_);
    }
    if (Rigidbody* rb = b.rigidbody) {
        float dt = float(world_.time().fixedDeltaTime);
        r->setDamping(DampingFor(rb->drag_, dt), DampingFor(rb->angularDrag_, dt));
        // A frozen axis gets factor 0 and a free one 1: freezing position Y alone gives (1, 0, 1),
        // which cancels linear response along world Y.
        auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
            return btVector3(HasFlag(rb->constraints_, x) ? 0 : 1, HasFlag(rb->constraints_, y) ? 0 : 1,
                             HasFlag(rb->constraints_, z) ? 0 : 1);
        };
        r->setLinearFactor(factor(RigidbodyConstraints::FreezePositionX,
                                  RigidbodyConstraints::FreezePositionY,
                                  RigidbodyConstraints::FreezePositionZ));
        r->setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX,
                                   RigidbodyConstraints::FreezeRotationY,
                                   RigidbodyConstraints::FreezeRotationZ));
        if (b.motion == Motion::Dynamic) {
            btScalar mass = rb->mass_;
            btVector3 inertia(mass * btScalar(0.1), mass * btScalar(0.1), mass * btScalar(0.1));
            if (shape != &emptyShape_) shape->calculateLocalInertia(mass, inertia);
            r->setMassProps(mass, inertia);
            r->updateInertiaTensor();
            ApplyGravity(b);  // setMassProps rescales gravity by the new mass
            // Swept-sphere CCD for fast bodies, so a punched robot does not pass through a thin floor.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * btScalar(0.5);
            // With a smallest half extent of 0.1, a move of more than 0.05 in one step triggers
            // the sweep, using a sphere of radius 0.04 that fits inside the shape.
            btScalar smallest = half[half.minAxis()];
            r->setCcdMotionThreshold(smallest * btScalar(0.5));
            r->setCcdSweptSphereRadius(smallest * btScalar(0.4));
        }
    }
    Insert(b);
}

btTransform WorldImpl::BodyPose(const BodySlot& b) const {
    if (b.rigidbody && !b.trigger) {
        btTransform frame = MakeTransform(b.transform->position(), b.transform->rotation());
        // Bullet's body origin is the centre of mass, not the transform's position. An unrotated
        // transform at (5, 0, 0) with com (0, 1, 0) puts the body at (5, 1, 0).
        return btTransform(frame.getBasis(), frame(b.com));
    }
    // Uses the shape as last read, so it must be refreshed before a static body or trigger is
    // placed again.
    const WorldShape& ws = b.shapes.front()->world;
    return MakeTransform(ws.center, ws.rotation);
}

void WorldImpl::Place(BodySlot& b, bool moved) {
    btTransform pose = BodyPose(b);
    // One NaN or infinite component makes the squared length non-finite, so a single test covers
    // them all.
    if (!std::isfinite(pose.getOrigin().length2()) || !std::isfinite(pose.getRotation().length2())) {
        Log::Error("[PHYSICS] " + b.transform->name() +
                   ": the position or rotation is not a finite number; its body stays where it was");
        return;
    }
    if (b.trigger) {
        b.object->setWorldTransform(pose);
    } else {
        btRigidBody* r = b.rigid();
        switch (b.motion) {
            case Motion::Static:
                // joinedStep equals stepCount_ until a step has run, so moves made while a scene
                // is being set up still count as placement.
                if (moved && stepCount_ > b.joinedStep) {
                    // A static collider that moves after its first step (a lift, a moving map) becomes
                    // kinematic, so it carries and wakes what lies on it instead of teleporting.
                    SetMotion(b, Motion::Kinematic);
                    // SetMotion has just copied the old pose into the interpolation transform.
                    // Leaving it there lets Bullet derive a velocity from this first move.
                    r->setWorldTransform(pose);
                } else {
                    r->setWorldTransform(pose);
                    r->setInterpolationWorldTransform(pose);
                }
                break;
            case Motion::Kinematic:
                r->setWorldTransform(pose);
                // Once a step has run, the interpolation transform is left behind on purpose: its
                // distance to the new pose is what gives the body its velocity.
                if (b.fresh) r->setInterpolationWorldTransform(pose);
                break;
            case Motion::Dynamic:
                // Game code moved it: a teleport that keeps its velocity.
                r->setWorldTransform(pose);
                r->setInterpolationWorldTransform(pose);
                r->activate(true);
                break;
        }
    }
    // An object outside the world has no proxy to update; it gets its AABB when it is added.
    if (b.inWorld) dynamics_.updateSingleAabb(b.object.get());
}

}  // namespace engine::physics_internal
