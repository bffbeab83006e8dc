/*
 * Checks how box, sphere and capsule colliders turn their own fields and their object's transform
 * into world shapes, triangles and physics bodies. Each test builds its own World, changes a
 * transform or a collider field, and reads the outcome from the collider, a ray cast or the
 * object's position after some frames. The expected numbers are worked out by hand from the
 * default shape sizes, so changing a default shifts them. Later tests add a Rigidbody to cover
 * compound bodies, a static floor that lifts a crate, and cloning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"
#include "support/frame_step.h"

using namespace physics_test;
using engine::Collider;
using engine::WorldShape;

namespace {

// Distance from a point to a world shape's core (its centre, or the segment of a capsule).
Vector3 Core(const WorldShape& s, Vector3 p) {
    // Returns the core point nearest to p, so that p minus the result points outwards from the
    // shape. A box and a sphere are convex around their centre, so the centre is enough for them.
    if (s.kind != WorldShape::Kind::Capsule) return s.center;
    Vector3 axis = s.rotation * (s.axis == 0   ? Vector3::right()
                                 : s.axis == 1 ? Vector3::up()
                                               : Vector3::forward());
    // The projection onto the axis is cut to the straight part of the capsule. With halfHeight 1,
    // a point 1.4 along the axis gets the segment's end at 1, the middle of the round cap, while a
    // point at 0.3 gets the axis point level with it.
    float t = std::clamp(Vector3::Dot(p - s.center, axis), -s.halfHeight, s.halfHeight);
    return s.center + axis * t;
}

}  // namespace

TEST(Collider, WorldTrianglesFaceOutwardsAndStayInsideTheBounds) {
    engine::World world;
    GameObject* go = GameObject::Create("Shapes");
    go->transform()->SetPosition({3, 1, -2});
    go->transform()->SetEulerAngles({10, 30, 0});
    // An uneven scale combined with a rotation and an offset exposes transforms applied in the
    // wrong order, which a unit object at the origin would hide.
    go->transform()->SetLocalScale({2, 1, 1.5f});
    std::vector<Collider*> colliders;
    colliders.push_back(go->AddComponent<BoxCollider>());
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetCenter({0, 1, 0});
    colliders.push_back(sphere);
    for (int axis = 0; axis < 3; ++axis) {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetDirection(axis);
        capsule->SetHeight(3);
        colliders.push_back(capsule);
    }
    for (Collider* c : colliders) {
        SCOPED_TRACE(c->GetClass().name());
        std::vector<Vector3> tris;
        c->AppendWorldTriangles(tris);
        ASSERT_FALSE(tris.empty());
        ASSERT_EQ(tris.size() % 3, 0u);
        WorldShape s = c->worldShape();
        engine::Bounds b = c->bounds();
        // Vertices may lie exactly on the bounds, so a small margin keeps rounding from failing
        // the containment check.
        b.extents += Vector3::one() * 1e-3f;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector3 n = Vector3::Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
            Vector3 centroid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
            // The cross product of two edges takes its direction from the winding, so a positive
            // dot product means the triangle faces away from the core. A triangle without area
            // gives zero and fails too, because the comparison is strict.
            EXPECT_GT(Vector3::Dot(n, centroid - Core(s, centroid)), 0) << "triangle " << i / 3;
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(b.Contains(tris[i + size_t(k)]));
        }
    }
    // An unrotated box's top face: two triangles facing +Y, at its top.
    GameObject* floor = Floor();
    std::vector<Vector3> tris;
    floor->GetComponent<BoxCollider>()->AppendWorldTriangles(tris);
    // Six faces of two triangles with three vertices each.
    EXPECT_EQ(tris.size(), 36u);
    int up = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vector3 n = Vector3::Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]).normalized();
        if (n.y > 0.999f) {
            ++up;
            EXPECT_NEAR(tris[i].y, 0.0f, 1e-5f);
        }
    }
    EXPECT_EQ(up, 2);
}

TEST(Collider, ShapeFollowsScaleWithEachAxisClamped) {
    engine::World world;
    GameObject* go = GameObject::Create("Robot");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 4});
    auto* capsule = go->AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along Y
    // The sign of the scale is dropped and each box axis scales on its own: halves of 0.5, 1 and 2
    // times 2, 3 and |-1| give 1, 3 and 2.
    go->transform()->SetLocalScale({2, 3, -1});
    ExpectNear(box->worldShape().halfExtents, {1, 3, 2}, 1e-5f);
    EXPECT_FLOAT_EQ(capsule->worldShape().radius, 1.0f);      // across: max(|2|, |-1|)
    EXPECT_FLOAT_EQ(capsule->worldShape().halfHeight, 2.0f);  // 2 x 3 / 2 - 1
    // A zero scale counts as 0.01, so shapes keep some thickness: the box's halves become 0.5, 1
    // and 2 times 0.01, and the capsule's radius 0.5 x 0.01.
    go->transform()->SetLocalScale({0, 0, 0});
    ExpectNear(box->worldShape().halfExtents, {0.005f, 0.01f, 0.02f}, 1e-6f);
    EXPECT_FLOAT_EQ(capsule->worldShape().radius, 0.005f);
    // And the physics world follows the scale before the next query.
    go->transform()->SetLocalScale({3, 3, 3});
    engine::RaycastHit hit;
    // No frame has run since the scale changed. The ray ends at y 2.5, far above the shrunken
    // shapes, so it hits only if the query itself picks up the new size.
    ASSERT_TRUE(engine::Physics::Raycast({0, 4, 0}, Vector3::down(), hit, 1.5f));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);  // the box's top is at 2 x 3 / 2
}

TEST(Collider, MovingBodyFollowsItsScaleAndItsChildCollidersEveryStep) {
    engine::World world;
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<BoxCollider>();
    GameObject* arm = GameObject::Create("Arm", mover->transform());
    arm->transform()->SetLocalPosition({2, 0, 0});
    arm->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(mover)->SetIsKinematic(true);
    auto hitDistance = [](Vector3 from) {
        engine::RaycastHit hit;
        // A miss becomes -1, which no hit distance can be, so one number tells both where the top
        // is and whether anything is there.
        return engine::Physics::Raycast(from, Vector3::down(), hit, 10) ? hit.distance : -1.0f;
    };
    // Walked along X every frame, as a walker is: the box and the arm keep up.
    for (int f = 1; f <= 10; ++f) {
        mover->transform()->SetPosition({0.1f * float(f), 0, 0});
        world.RunFrame(1.0 / 60);
    }
    EXPECT_NEAR(hitDistance({1, 4, 0}), 3.5f, 1e-3f);   // the box's top at 0.5
    EXPECT_NEAR(hitDistance({3, 4, 0}), 3.75f, 1e-3f);  // the arm's top at 0.25
    // Moved and grown in one frame, and the arm moved on the body: both are read again.
    mover->transform()->SetPosition({1.5f, 0, 0});
    mover->transform()->SetLocalScale({3, 3, 3});
    world.RunFrame(1.0 / 60);
    EXPECT_NEAR(hitDistance({1.5f, 4, 0}), 2.5f, 1e-3f);   // the box's top at 1.5
    EXPECT_NEAR(hitDistance({7.5f, 4, 0}), 3.25f, 1e-3f);  // the arm at 1.5 + 3 x 2, radius 0.75
    // The parent's scale applies to the arm's offset, so 3 x 3 puts it at z 9 while x stays at the
    // body's 1.5. The last check makes sure that nothing is left at the arm's former place.
    arm->transform()->SetLocalPosition({0, 0, 3});
    world.RunFrame(1.0 / 60);
    EXPECT_NEAR(hitDistance({1.5f, 4, 9}), 3.25f, 1e-3f);
    EXPECT_LT(hitDistance({7.5f, 4, 0}), 0);
}

TEST(Collider, SeveralCollidersUnderOneRigidbodyFormOneBody) {
    engine::World world;
    Floor();
    GameObject* dumbbell = GameObject::Create("Dumbbell");
    dumbbell->transform()->SetPosition({0, 3, 0});
    // The parent has no collider of its own. Two equal spheres at x -1 and 1 balance each other,
    // which puts the centre of mass at the parent's position.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("End", dumbbell->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>();
    }
    Rigidbody* rb = Body(dumbbell);  // added after its colliders: it takes them over
    ExpectNear(rb->worldCenterOfMass(), {0, 3, 0}, 1e-5f);
    RunFor(world, 3.0f);
    // Both spheres touch down together, so the parent stays level and ends one sphere radius, 0.5,
    // above the floor.
    ExpectNear(dumbbell->transform()->position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(engine::Quaternion::Angle(dumbbell->transform()->rotation(), engine::Quaternion::identity()),
              1.0f);

    // A collider with an offset centre moves the centre of mass with it.
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    ExpectNear(Body(post)->worldCenterOfMass(), {0, 1, 0}, 1e-5f);
}

TEST(Collider, StaticColliderThatMovesCarriesWhatRestsOnIt) {
    engine::World world;
    GameObject* lift = Floor();
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody* rb = Body(crate);
    RunFor(world, 3.0f);
    ASSERT_TRUE(rb->IsSleeping());  // a moving static collider must wake it
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.02 raise the floor by 1.2 in all, which is the height the crate has to
        // gain on top of its resting 0.5.
        lift->transform()->SetPosition(lift->transform()->position() + Vector3(0, 0.02f, 0));
        world.RunFrame(testing_support::kFrame);
    }
    RunFor(world, 0.5f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f + 1.2f, 0.05f);
}

TEST(Collider, InstantiateClonesPhysicsFields) {
    engine::World world;
    GameObject* original = GameObject::Create("Original");
    auto* box = original->AddComponent<BoxCollider>();
    box->SetSize({2, 3, 4});
    box->SetCenter({0, 1, 0});
    box->SetIsTrigger(true);
    box->SetFriction(0.2f);
    auto* capsule = original->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    Rigidbody* rb = Body(original, 3, false);
    rb->SetIsKinematic(true);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);

    GameObject* clone = engine::Instantiate(original, Vector3(5, 0, 0), Quaternion::identity());
    auto* cbox = clone->GetComponent<BoxCollider>();
    // A tolerance of 0 demands exact copies, not values recomputed from the world shape.
    ExpectNear(cbox->size(), {2, 3, 4}, 0);
    ExpectNear(cbox->center(), {0, 1, 0}, 0);
    EXPECT_TRUE(cbox->isTrigger());
    EXPECT_FLOAT_EQ(cbox->friction(), 0.2f);
    EXPECT_EQ(clone->GetComponent<CapsuleCollider>()->direction(), 2);
    auto* crb = clone->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(crb->mass(), 3);
    EXPECT_FALSE(crb->useGravity());
    EXPECT_TRUE(crb->isKinematic());
    EXPECT_TRUE(crb->freezeRotation());
    // The cloned collider must belong to the clone's own body; a link copied as it stands would
    // still point at the source object's body.
    EXPECT_EQ(cbox->attachedRigidbody(), crb);
    RunFor(world, 0.5f);
    ExpectNear(clone->transform()->position(), {5, 0, 0}, 0);
}
