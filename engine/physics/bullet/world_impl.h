// The physics world on Bullet 3.24: bodies, shapes, the step, queries and trigger tracking.
// Private to engine/physics (includes Bullet); game code sees Rigidbody, the colliders and Physics.
//
// Model. Each Bullet object is a BodySlot; each collider in the world is a ShapeSlot inside one:
//  - a Rigidbody's body holds its solid colliders (one shape used directly when it sits unrotated on
//    the body, else a compound), and follows or drives the Rigidbody's transform;
//  - a solid collider without a Rigidbody is a static body of its own;
//  - a trigger collider is a contact-free object of its own that follows its transform, owned by the
//    Rigidbody it belongs to, if any (so it moves with it and never pairs with it).
// Bodies are kept in sync lazily: SyncTransforms (before each step and each query) compares transform
// versions and collider change flags, so a frame in which nothing moved costs one compare per collider.
//
// Bullet pitfalls guarded against (seen with the Bullet this project builds with):
//  1. addRigidBody() and world->setGravity() overwrite a dynamic body's gravity: every body carries
//     BT_DISABLE_WORLD_GRAVITY and gets its own (useGravity ? world gravity : 0) after every change.
//  2. A sleeping body drops impulses and velocity writes: activate(true) before applying any of them.
//  3. A kinematic body without DISABLE_DEACTIVATION falls asleep and stops following its transform:
//     kinematic bodies get it with forceActivationState (setActivationState cannot undo it later).
//  4. Switching kinematic <-> dynamic by flags alone leaves the body floating or badly filtered: the
//     body is removed, its flags and mass properties changed, and re-added with its filter.
//  5. ~btCollisionWorld touches the proxies of objects still added: every object is removed first.
//  6. setMassProps(0, ...) sets CF_STATIC_OBJECT: kinematic bodies clear it again afterwards.
//  7. The default sleeping thresholds (0.8 u/s, 1 rad/s) stop slowly rolling bodies dead: 0.1 here.
//  8. The default convex margin (0.04) is larger than a small box: box margins shrink with the box.
//  9. A body whose shape object changes must leave and re-enter the broadphase (pair algorithms depend
//     on the shape), and one whose shape is resized in place keeps stale contact points: its pairs are
//     cleaned. Compounds are rebuilt in collider order, since removing a child swaps the last child
//     into its place.
// 10. With forceUpdateAllAabbs off (static and sleeping objects are not refreshed each step) an object
//     placed outside a step keeps its old AABB: updateSingleAabb after every placement.
// 11. Whether a ray starting inside a shape reports it is up to Bullet's convex cast (3.24 did not for
//     our shapes, measured): hits whose shape contains the ray's origin are dropped, whatever it does.
// 12. Bullet multiplies the friction and restitution of the two bodies: the combine callbacks average
//     them instead.
// 13. A kinematic body derives its velocity from its previous pose: a body that (re)joins starts with
//     its interpolation transform at its pose, so its placement is not a huge velocity.
// 14. updateSingleAabb disables simulation of an object with a huge or NaN AABB for good: non-finite
//     poses, forces and velocities are refused with an error before they reach Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/object.h"
#include "engine/physics/bullet/shapes.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class World;
}

namespace engine::physics_internal {

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

struct BodySlot;

struct ShapeSlot {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, cached: read at every sync
    BodySlot* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape world;  // as last read (its centre/rotation are stale on moving bodies)
    btTransform local = btTransform::getIdentity();  // pose in the body's frame (Rigidbody bodies)
    uint64_t seenVersion = 0;                        // collider transform version last read
    Vector3 seenScale{1, 1, 1};                      // its lossy scale when `world` was last read
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;  // the body's Rigidbody, or a trigger's owner; null when static
    Transform* transform = nullptr;  // the transform it follows or drives
    Motion motion = Motion::Static;
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object;       // a btRigidBody unless trigger
    std::vector<std::unique_ptr<ShapeSlot>> shapes;  // solid colliders of a Rigidbody; else exactly one
    std::unique_ptr<btCompoundShape> compound;       // Rigidbody bodies only
    bool useCompound = false;
    btVector3 com{0, 0, 0};    // centre of mass in the Rigidbody's frame
    uint64_t seenVersion = 0;  // transform version last read or written
    int64_t joinedStep = 0;    // step count when it joined (static colliders: placement vs motion)
    bool inWorld = false;
    bool dirty = true;       // shape, material or mass properties to rebuild
    bool fresh = true;       // no step since it joined or switched: no velocity from its placement
    bool moveWrite = false;  // a kinematic MovePosition to write back after the step
    bool resized = false;    // a shape changed size in place: its contact points are stale
    size_t index = 0;        // position in WorldImpl::bodies_

    btRigidBody* rigid() const { return trigger ? nullptr : static_cast<btRigidBody*>(object.get()); }
};

class WorldImpl {
public:
    explicit WorldImpl(World& world);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // Components joining and leaving. `teardown`: the scene is being freed without hooks; touch no
    // other component.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool teardown);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb, bool teardown);
    void SetKinematic(Rigidbody& rb, bool on);
    void MarkDirty(BodySlot& b) { b.dirty = true; }
    void ApplyGravity(BodySlot& b);
    // Drops every object and leaves the components detached (world shutdown).
    void Clear();

    void SyncTransforms();
    void Step(float dt);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    int objectCount() const { return dynamics_.getNumCollisionObjects(); }

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    void OverlapSphere(Vector3 centre, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& out);

    // The collider behind a Bullet hit: `index` is the compound child index or -1.
    static ShapeSlot* ShapeAt(const btCollisionObject* object, int index);
    static BodySlot* BodyOf(const btCollisionObject* object) {
        return static_cast<BodySlot*>(object->getUserPointer());
    }
    // Bullet's pose of a shape (body pose times its child pose).
    static btTransform ShapePose(const ShapeSlot& s);

private:
    struct TriggerPair {
        uint64_t a, b;  // creation orders: the trigger first (the smaller first for two triggers)
        ShapeSlot* sa;
        ShapeSlot* sb;
        bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
    };
    struct PendingEnter {
        Ref<Collider> a, b;
    };

    BodySlot& NewBody(Transform* t, Rigidbody* rb, Motion motion, bool trigger);
    void DeleteBody(BodySlot& b);
    void Insert(BodySlot& b);
    void CleanPairs(BodySlot& b);
    void Withdraw(BodySlot& b);
    void SetMotion(BodySlot& b, Motion m);
    std::unique_ptr<ShapeSlot> DetachShape(ShapeSlot& s);
    void AttachShape(std::unique_ptr<ShapeSlot> s);
    // The nearest Rigidbody in the world on the collider's object or an ancestor.
    Rigidbody* FindRigidbody(const Collider& c) const;
    btTransform RelativePose(const BodySlot& b, const WorldShape& ws) const;
    void ForgetPairs(uint64_t order);

    void SyncBody(BodySlot& b);
    void RefreshShapes(BodySlot& b);
    void Rebuild(BodySlot& b);
    void Place(BodySlot& b, bool moved);
    btTransform BodyPose(const BodySlot& b) const;
    void ApplyPending(BodySlot& b);
    void WriteBack(BodySlot& b);
    static void ClampSpin(BodySlot& b);

    void ScanTriggers();
    void DispatchEnters();
    void Deliver(Collider& self, Collider& other);

    World& world_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    btEmptyShape emptyShape_;  // bodies with no solid collider
    btSphereShape probeShape_{1.0f};
    btCollisionObject probe_;

    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<BodySlot*> triggers_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;  // replaced shapes, freed after the sync
    Vector3 gravity_{0, -9.81f, 0};
    int64_t stepCount_ = 0;
    bool stepping_ = false;

    std::vector<TriggerPair> pairs_, previousPairs_;
    std::vector<PendingEnter> enters_;
    std::vector<ShapeSlot*> found_;
};

}  // namespace engine::physics_internal
