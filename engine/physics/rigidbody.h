// Rigidbody: puts its object under physics. Dynamic bodies are moved by gravity, forces and contacts,
// and write their transform after each fixed step; kinematic bodies follow their transform (game code,
// tweens, agents move them) and push dynamic bodies out of the way. The body's shape is made of the
// enabled colliders on its object and its descendants (down to the next Rigidbody); its centre of mass
// is their volume-weighted centre. Disabling the component or deactivating its object takes the body
// out of the world; its colliders then become static (or join the next Rigidbody up).
//
// Forces, impulses and velocity changes added between steps accumulate and apply at the next fixed
// step (a kinematic body ignores them). Writing a dynamic body's transform teleports it at the next
// step and keeps its velocity. Units: engine units (metres), seconds, kilograms, radians for angular
// velocity. All calls are cheap (no allocation); switching kinematic on or off re-adds the body.
#pragma once

#include "engine/math/flags.h"
#include "engine/math/quaternion.h"
#include "engine/object/behaviour.h"

namespace engine {

class PhysicsWorld;
namespace physics_internal {
struct BodySlot;
class WorldImpl;
}  // namespace physics_internal

enum class ForceMode {
    Force,           // newtons over one fixed step: dv = F * fixedDeltaTime / mass
    Acceleration,    // over one fixed step, mass ignored: dv = a * fixedDeltaTime
    Impulse,         // instant: dv = J / mass
    VelocityChange,  // instant, mass ignored: dv = v
};

// Locks motion along or about world axes (flags).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
ENGINE_FLAG_ENUM(RigidbodyConstraints)

// Names for templates: "FreezeRotation", "FreezePositionX|FreezeRotationY"...
template <>
struct EnumNames<RigidbodyConstraints> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = true;
};

class Rigidbody : public Behaviour {
    ENGINE_CLASS(Rigidbody, Behaviour)

    Rigidbody();
    ~Rigidbody() override;

    // Kilograms, > 0 (smaller values are raised to 1e-7). Default 1.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear and angular drag, >= 0 (defaults 0 and 0.05): the velocity loses drag x dt of itself per step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Takes effect at once; a no-op (pending forces kept) when the mode does not change. Turning it on
    // stops the body and drops pending forces; turning it off starts the body at rest.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool on);
    // Radians per second; spins are clamped to it (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Velocity of the centre of mass (units per second); a kinematic body reports its motion over the
    // last step. Setting it on a dynamic body takes effect at once and wakes it; on a kinematic body
    // it is ignored. Forces added since the last step are not in it yet.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    // World position of the centre of mass.
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Also turns the body: the torque is (position - centre of mass) x force.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // For a body whose centre of mass is at distance d < radius from `position`: a push of
    // force x (1 - d / radius) (in `mode`), directed from `position` lowered by `upwardsModifier` units
    // towards the centre of mass (straight up when they coincide). Nothing at or beyond the radius.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next step: a kinematic body travels there (pushing what is in
    // the way), a dynamic one is placed there keeping its velocity. The transform follows after the step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // A sleeping body costs nothing until something touches it or a force or velocity wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    static void Describe(ClassBuilder<Rigidbody>& c) {
        c.Field("mass", &Rigidbody::mass_);
        c.Field("drag", &Rigidbody::drag_);
        c.Field("angularDrag", &Rigidbody::angularDrag_);
        c.Field("useGravity", &Rigidbody::useGravity_);
        c.Field("isKinematic", &Rigidbody::isKinematic_);
        c.Field("constraints", &Rigidbody::constraints_);
        c.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_internal::WorldImpl;
    void AddVelocityChange(Vector3 dv);
    void AddAngularImpulse(Vector3 impulse);
    void AddAngularVelocityChange(Vector3 dw);
    bool AcceptsForces(Vector3 v, const char* what) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;

    // Accumulated since the last step, applied at the next one.
    Vector3 pendingVelocity_;
    Vector3 pendingAngularImpulse_;
    Vector3 pendingAngularVelocity_;
    bool hasPending_ = false;
    bool hasMove_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;

    physics_internal::BodySlot* body_ = nullptr;  // set while the body is in the physics world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
