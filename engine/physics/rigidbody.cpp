/*
 * Keeps the settings of one physics body and collects what game code asks of it between steps.
 * Forces are converted on arrival into velocity changes and angular impulses, which add up in the
 * pending fields; MovePosition and MoveRotation record a target pose. WorldImpl, a friend, owns
 * the Bullet side. Velocity, sleep and waking act on the Bullet body directly, while mass, drag
 * and constraints only mark the slot dirty. Outside the physics world body_ is null, and methods
 * that need it do nothing or return zero.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(Rigidbody);

using physics_internal::FromBt;
using physics_internal::Motion;
using physics_internal::ToBt;

// The last three entries combine single bits: 14 = 2 + 4 + 8, 112 = 16 + 32 + 64, and 126 = 14 +
// 112. A value added to the enum needs its entry here to have a name.
const std::vector<std::pair<std::string, long long>>& EnumNames<RigidbodyConstraints>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {
        {"None", 0},
        {"FreezePositionX", 2},
        {"FreezePositionY", 4},
        {"FreezePositionZ", 8},
        {"FreezeRotationX", 16},
        {"FreezeRotationY", 32},
        {"FreezeRotationZ", 64},
        {"FreezePosition", 14},
        {"FreezeRotation", 112},
        {"FreezeAll", 126},
    };
    return names;
}

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Covers a body that is still in the world at destruction; after OnDisable has taken it out, there
// is nothing left to remove.
Rigidbody::~Rigidbody() {
    if (body_ && world_) world_->impl().RemoveRigidbody(*this, true);
}

void Rigidbody::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene || !scene->world()) return;
    // Content writes mass_ without going through SetMass. The negated test also catches NaN, and
    // the repair comes before AddRigidbody so that the body is built with a usable mass.
    if (!(mass_ > 0) || !std::isfinite(mass_)) SetMass(mass_);  // reports bad content
    world_ = &scene->world()->GetSystem<PhysicsWorld>();
    if (!body_) world_->impl().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (body_ && world_) world_->impl().RemoveRigidbody(*this, false);
}

// AddForce divides by the mass, so it must stay above 0. NaN and infinity become 1, zero and
// negative values 1e-7; a positive value below 1e-7 is raised without an error.
void Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg) || kg <= 0) {
        Log::Error("[PHYSICS] Rigidbody on " + name() + ": mass " + std::to_string(kg) +
                   " is not above 0; using " + (std::isfinite(kg) && kg <= 0 ? "1e-07" : "1"));
        kg = std::isfinite(kg) ? 1e-7f : 1.0f;
    }
    mass_ = std::max(kg, 1e-7f);
    if (body_) body_->dirty = true;
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (body_) body_->dirty = true;
}

// A non-finite value falls back to the default 0.05, not to 0 as in SetDrag.
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.05f;
    if (body_) body_->dirty = true;
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (body_ && world_) {
        world_->impl().ApplyGravity(*body_);
        // Bullet does not integrate a sleeping body, so without this one at rest would hang in
        // place after gravity is turned on.
        if (body_->motion == Motion::Dynamic) body_->rigid()->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Only this direction has something to drop: while the body is kinematic, AcceptsForces lets
    // nothing into the pending fields.
    if (on) {
        hasPending_ = false;
        pendingVelocity_ = pendingAngularImpulse_ = pendingAngularVelocity_ = Vector3::zero();
    }
    if (body_ && world_) world_->impl().SetKinematic(*this, on);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (body_) body_->dirty = true;
}

// The three rotation bits are cleared first and the position bits survive. From 18 (X position and
// X rotation), on gives 114 and off gives 2.
void Rigidbody::SetFreezeRotation(bool on) {
    RigidbodyConstraints c = constraints_ & ~RigidbodyConstraints::FreezeRotation;
    if (on) c |= RigidbodyConstraints::FreezeRotation;
    SetConstraints(c);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::isfinite(radiansPerSecond) ? std::max(0.0f, radiansPerSecond) : 7.0f;
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->rigid()->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v)) {
        Log::Error("[PHYSICS] Rigidbody.SetVelocity on " + name() + ": the value is not finite; ignored");
        return;
    }
    // The value is dropped, not kept for later: a velocity set before the body is in the world has
    // no effect.
    if (!body_ || body_->motion != Motion::Dynamic) return;
    btRigidBody* r = body_->rigid();
    r->activate(true);
    // The product is taken per component, so an axis whose linear factor is 0 gets no velocity.
    r->setLinearVelocity(ToBt(v) * r->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->rigid()->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w)) {
        Log::Error("[PHYSICS] Rigidbody.SetAngularVelocity on " + name() +
                   ": the value is not finite; ignored");
        return;
    }
    if (!body_ || body_->motion != Motion::Dynamic) return;
    btRigidBody* r = body_->rigid();
    r->activate(true);
    r->setAngularVelocity(ToBt(w) * r->getAngularFactor());
}

// The stored offset is rotated but not scaled here, so it has to be in world units already.
Vector3 Rigidbody::worldCenterOfMass() const {
    // From the transform, not Bullet: game code may have moved the body since the last step.
    Vector3 com = body_ ? FromBt(body_->com) : Vector3::zero();
    return transform()->position() + transform()->rotation() * com;
}

// Keeps NaN and infinity out of the pending sums, where one bad value would spoil whatever was
// added before it. The finite test comes first, so bad input is logged even on a kinematic body,
// which otherwise refuses forces silently.
bool Rigidbody::AcceptsForces(Vector3 v, const char* what) const {
    if (!Finite(v)) {
        Log::Error(std::string("[PHYSICS] Rigidbody.") + what + " on " + name() +
                   ": the value is not finite; ignored");
        return false;
    }
    return !isKinematic_;
}

void Rigidbody::AddVelocityChange(Vector3 dv) {
    pendingVelocity_ += dv;
    hasPending_ = true;
}

void Rigidbody::AddAngularImpulse(Vector3 impulse) {
    pendingAngularImpulse_ += impulse;
    hasPending_ = true;
}

void Rigidbody::AddAngularVelocityChange(Vector3 dw) {
    pendingAngularVelocity_ += dw;
    hasPending_ = true;
}

// Converts with the mass and step length of this moment; a SetMass before the next step does not
// change a push already added. Force 10 on mass 2 with a step of 0.02 adds 0.1 to the velocity.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!AcceptsForces(force, "AddForce")) return;
    float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force:
            AddVelocityChange(force * (dt / mass_));
            break;
        case ForceMode::Acceleration:
            AddVelocityChange(force * dt);
            break;
        case ForceMode::Impulse:
            AddVelocityChange(force / mass_);
            break;
        case ForceMode::VelocityChange:
            AddVelocityChange(force);
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!AcceptsForces(force, "AddForceAtPosition") || !AcceptsForces(position, "AddForceAtPosition")) return;
    AddForce(force, mode);
    // The same push as an impulse, for the turn it gives about the centre of mass.
    float dt = Time::fixedDeltaTime();
    // Undoes the mass division of AddForce, since the turn needs momentum. Acceleration 5 on mass
    // 2 with a step of 0.02 gives an impulse of 0.2.
    Vector3 impulse = force;
    switch (mode) {
        case ForceMode::Force:
            impulse = force * dt;
            break;
        case ForceMode::Acceleration:
            impulse = force * (dt * mass_);
            break;
        case ForceMode::Impulse:
            break;
        case ForceMode::VelocityChange:
            impulse = force * mass_;
            break;
    }
    // An impulse of 3 along Y, applied 1 unit along X from the centre of mass, gives 3 about Z.
    AddAngularImpulse(Vector3::Cross(position - worldCenterOfMass(), impulse));
}

// Force and Impulse go into the angular impulse, whose effect depends on the body's inertia. The
// other two modes are direct changes of spin, so they need a sum of their own.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!AcceptsForces(torque, "AddTorque")) return;
    float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force:
            AddAngularImpulse(torque * dt);
            break;
        case ForceMode::Acceleration:
            AddAngularVelocityChange(torque * dt);
            break;
        case ForceMode::Impulse:
            AddAngularImpulse(torque);
            break;
        case ForceMode::VelocityChange:
            AddAngularVelocityChange(torque);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !Finite(position)) {
        Log::Error("[PHYSICS] Rigidbody.AddExplosionForce on " + name() + ": a value is not finite; ignored");
        return;
    }
    if (isKinematic_ || !(radius > 0)) return;
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, position);
    // The falloff uses the true position; the lowered one only sets the direction. Force 100 with
    // radius 10 at distance 4 pushes with 60.
    if (distance >= radius) return;
    Vector3 from = position - Vector3::up() * upwardsModifier;
    Vector3 dir = (centre - from).normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (force * (1.0f - distance / radius)), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) {
        Log::Error("[PHYSICS] Rigidbody.MovePosition on " + name() + ": the value is not finite; ignored");
        return;
    }
    // The first move since the last one was consumed fills in the other half of the pose from the
    // transform. A MoveRotation that follows keeps this position, so the two calls combine in
    // either order.
    if (!hasMove_) moveRotation_ = transform()->rotation();
    movePosition_ = position;
    hasMove_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    // One test covers four components: a NaN or infinity in any of them makes the sum non-finite,
    // as opposite infinities add up to NaN.
    if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        Log::Error("[PHYSICS] Rigidbody.MoveRotation on " + name() + ": the value is not finite; ignored");
        return;
    }
    if (!hasMove_) movePosition_ = transform()->position();
    moveRotation_ = rotation.normalized();
    hasMove_ = true;
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->motion == Motion::Dynamic &&
           body_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!body_ || body_->motion != Motion::Dynamic) return;
    btRigidBody* r = body_->rigid();
    // Zeroed first, so that the body does not resume its old motion when it wakes.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    // The plain setter of Bullet leaves a body alone when its deactivation is disabled; the forced
    // one does not.
    r->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && body_->motion == Motion::Dynamic) body_->rigid()->activate(true);
}

}  // namespace engine
