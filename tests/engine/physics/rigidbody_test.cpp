/*
 * Checks how a Rigidbody moves under gravity, forces and explosions, and how it behaves when
 * switched between kinematic and dynamic, rescaled, teleported, deactivated or destroyed. Forces
 * are queued when added and change the velocity at the next physics step, so the tests add them,
 * run frames and then compare velocities or positions with values worked out by hand. Frames of
 * 0.02 match the length of a step where a test needs exact numbers. Gravity is turned off where it
 * would mix with the force being measured.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "support/frame_step.h"

using namespace physics_test;
using engine::ForceMode;

TEST(Rigidbody, BoxDroppedOnFloorComesToRestOnIt) {
    engine::World world;
    Floor();
    GameObject* box = Box("Crate", {0, 3, 0});
    Rigidbody* rb = Body(box);
    RunFor(world, 0.5f);
    // Free fall for 0.5 s from 3 (semi-implicit Euler falls a little faster than 1/2 g t^2).
    EXPECT_NEAR(box->transform()->position().y, 3 - 0.5f * 9.81f * 0.25f, 0.1f);
    RunFor(world, 2.5f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST(Rigidbody, KinematicToggledDynamicFallsAndBackFollowsItsTransform) {
    engine::World world;
    Floor();
    // The object is inactive while the component is added and set up, so the body never spends a
    // moment in the world as a dynamic one.
    GameObject* go = Box("Robot", {0, 5, 0});
    // Kinematic from the start, as a robot template is: the body joins the world as kinematic.
    go->SetActive(false);
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    go->SetActive(true);
    RunFor(world, 3.0f);  // long enough for a kinematic body to fall asleep if it could
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);

    rb->SetIsKinematic(false);
    RunFor(world, 0.5f);
    float fallen = 5.0f - go->transform()->position().y;
    // The fall is measured from the moment of the switch: 1.226 in half a second means the body
    // starts from rest and is awake at once.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
    RunFor(world, 2.0f);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f) << "it lands on the floor, not through it";

    rb->SetIsKinematic(true);
    // The velocity is cleared by the switch itself, since no step has run in between.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    float y = go->transform()->position().y;
    RunFor(world, 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);

    // It follows its transform: a ray finds it where it was moved to.
    go->transform()->SetPosition({5, 2.5f, 0});
    engine::RaycastHit hit;
    // No frame has run since the move. The box is now centred at y 2.5, so its top is at 3.
    ASSERT_TRUE(engine::Physics::Raycast({5, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}

TEST(Rigidbody, ForceModesChangeVelocityAsDocumented) {
    const float dt = 0.02f, mass = 2.0f;
    const Vector3 f{0, 0, 10};
    // With a force of 10, a mass of 2 and a step of 0.02, the four modes give 0.1, 0.2, 5 and 10:
    // only Force and Impulse divide by mass, and only Force and Acceleration multiply by the step.
    struct Case {
        ForceMode mode;
        float expectedZ;
    } cases[] = {
        {ForceMode::Force, 10 * dt / mass},
        {ForceMode::Acceleration, 10 * dt},
        {ForceMode::Impulse, 10 / mass},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine::World world;
        Rigidbody* rb = Body(Box("Body", {}), mass, false);
        rb->AddForce(f, c.mode);
        EXPECT_EQ(rb->velocity(), Vector3::zero()) << "applies at the next step, not at once";
        world.RunFrame(dt);
        EXPECT_NEAR(rb->velocity().z, c.expectedZ, 1e-4f);
        // Added twice before a step, it counts twice.
        rb->AddForce(f, c.mode);
        rb->AddForce(f, c.mode);
        world.RunFrame(dt);
        // One earlier push plus two new ones make three. If the first force were still queued
        // after its step, the result would be four times the expected value.
        EXPECT_NEAR(rb->velocity().z, 3 * c.expectedZ, 1e-4f);
    }
}

TEST(Rigidbody, ExplosionImpulseFallsOffWithDistanceAndLiftsByTheModifier) {
    const float force = 10, radius = 4, mass = 2;
    // Strength falls linearly from the centre to the radius and is measured to the middle of the
    // box, not its near face: at distance 2 of 4 it is 1 - 2/4 = 0.5, so the speed is 0.5 x 10 / 2
    // = 2.5. At the centre there is no direction to push in, so up is used.
    struct Case {
        const char* what;
        Vector3 body;
        // Lowering the centre changes the direction but not the strength, which still uses the
        // distance to the real centre. For the last case that is 2, hence half strength and about
        // 1.77 on each of X and Y; the lowered centre is 2.83 away and would give a weaker push.
        float upwards;
        Vector3 expectedVelocity;
    } cases[] = {
        {"at the centre: straight up, full force", {0, 0, 0}, 0, {0, force / mass, 0}},
        {"half the radius away", {2, 0, 0}, 0, {0.5f * force / mass, 0, 0}},
        {"at the radius", {4, 0, 0}, 0, {0, 0, 0}},
        {"beyond the radius", {6, 0, 0}, 0, {0, 0, 0}},
        // Centre lowered by 2 under the body at (2, 0, 0): direction (1, 1, 0) / sqrt 2, half strength.
        {"with the upward modifier",
         {2, 0, 0},
         2,
         Vector3(1, 1, 0) * (0.5f * force / mass / std::sqrt(2.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        Rigidbody* rb = Body(Box("Body", c.body), mass, false);
        rb->AddExplosionForce(force, Vector3::zero(), radius, c.upwards, ForceMode::Impulse);
        world.RunFrame(0.02);
        ExpectNear(rb->velocity(), c.expectedVelocity, 1e-4f);
    }
}

TEST(Rigidbody, ForceAddedEveryFrameGivesTheSamePushAtAnyFrameRate) {
    auto pushFor = [](double frame) {
        engine::World world;
        Rigidbody* rb = Body(Box("Body", {}), 1, false);
        // Rounding matters because 1.0 / frame can come out just below 30 or 120, and truncating
        // it would lose a frame.
        int frames = int(std::lround(1.0 / frame));
        for (int i = 0; i < frames; ++i) {
            // At 30 frames per second each call adds 16.67, at 120 it adds 4.17, and both sum to
            // 500. Steps do not line up with frames, so forces have to pile up until a step runs
            // and be used in that step only.
            rb->AddForce(Vector3(0, 0, 500) * float(frame));
            world.RunFrame(frame);
        }
        world.RunFrame(0.02);  // the last frame's force waits for the next step
        return rb->velocity().z;
    };
    // 500 per second of frames, each turned into dv = F x 0.02 / m: 10 in all.
    EXPECT_NEAR(pushFor(1.0 / 30), 10.0f, 1e-3f);
    EXPECT_NEAR(pushFor(1.0 / 120), 10.0f, 1e-3f);
}

TEST(Rigidbody, KinematicSwitchKeepsOrDropsPendingForces) {
    struct Case {
        const char* what;
        bool startKinematic;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the body as an argument.
        void (*act)(Rigidbody&);
        float expectedZ;
    } cases[] = {
        {"switching to the same mode keeps forces already added", false,
         [](Rigidbody& rb) {
             rb.AddForce({0, 0, 4}, ForceMode::VelocityChange);
             // The body is already dynamic, so this call must change nothing, including the queue
             // of forces.
             rb.SetIsKinematic(false);
         },
         4},
        {"a round trip through kinematic drops them", false,
         [](Rigidbody& rb) {
             rb.AddForce({0, 0, 4}, ForceMode::VelocityChange);
             // Turning kinematic empties the queue, and turning back does not restore it.
             rb.SetIsKinematic(true);
             rb.SetIsKinematic(false);
         },
         0},
        {"forces added after turning dynamic are kept", true,
         [](Rigidbody& rb) {
             rb.SetIsKinematic(false);
             rb.AddForce({0, 0, 4}, ForceMode::VelocityChange);
         },
         4},
        {"a kinematic body ignores forces", true,
         [](Rigidbody& rb) {
             // The force is discarded when it is added, not held until the body becomes dynamic.
             rb.AddForce({0, 0, 4}, ForceMode::VelocityChange);
             rb.SetIsKinematic(false);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        Rigidbody* rb = Body(Box("Body", {}), 1, false);
        rb->SetIsKinematic(c.startKinematic);
        // A frame in the starting mode comes first, so the action works on a body that has already
        // been stepped in the world.
        world.RunFrame(0.02);
        c.act(*rb);
        world.RunFrame(0.02);
        EXPECT_NEAR(rb->velocity().z, c.expectedZ, 1e-4f);
    }
}

TEST(Rigidbody, ScaledToZeroOrMirroredStaysValid) {
    // Covers a scale of nothing, a fully mirrored one, and a mix in which one axis is tiny, one
    // zero and one negative and larger than 1.
    for (Vector3 scale : {Vector3::zero(), Vector3(-1, -1, -1), Vector3(1e-9f, 0, -3)}) {
        SCOPED_TRACE(scale.x);
        engine::World world;
        Floor();
        GameObject* go = Box("Robot", {0, 2, 0});
        auto* capsule = go->AddComponent<CapsuleCollider>();
        Rigidbody* rb = Body(go);
        // The body is still falling when its scale changes, so the new shape has to be swapped in
        // on a moving body.
        RunFor(world, 0.2f);
        go->transform()->SetLocalScale(scale);
        rb->AddForce({1, 0, 0}, ForceMode::Impulse);
        // Torque is included because a shape squeezed to zero size could have no resistance to
        // turning, and dividing by that would give positions that are not finite.
        rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
        RunFor(world, 2.0f);
        EXPECT_TRUE(IsFinite(go->transform()->position()));
        EXPECT_TRUE(IsFinite(rb->velocity()));
        EXPECT_GT(go->transform()->position().y, -0.1f) << "still stands on the floor";
        // The scale never counts as less than 0.01, so the radius stays at 0.5 x 0.01 or more.
        EXPECT_GE(capsule->worldShape().radius, 0.005f - 1e-6f);
        EXPECT_FALSE(engine::Physics::OverlapSphere(go->transform()->position(), 0.5f).empty());
    }
}

TEST(Rigidbody, WritingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
    engine::World world;
    GameObject* go = Box("Body", {});
    Rigidbody* rb = Body(go, 1, false);
    rb->SetVelocity({0, 0, 3});
    world.RunFrame(0.02);
    go->transform()->SetPosition({5, 0, 0});
    world.RunFrame(0.02);
    // The new position replaces what the first step had moved, and the second step adds 3 x 0.02 =
    // 0.06 along Z. Without the teleport z would be 0.12.
    ExpectNear(go->transform()->position(), {5, 0, 0.06f}, 1e-4f);
    ExpectNear(rb->velocity(), {0, 0, 3}, 1e-4f);
}

TEST(Rigidbody, FreezeRotationKeepsItUprightWhenPushedOffCentre) {
    engine::World world;
    GameObject* go = GameObject::Create("Robot");
    go->AddComponent<CapsuleCollider>();
    Rigidbody* rb = Body(go, 1, false);
    rb->SetFreezeRotation(true);
    // The push acts 1 above the centre of mass, so it would tip a free capsule over. Frozen
    // rotation drops the turning part but keeps the full speed of 5 / 1 along X.
    rb->AddForceAtPosition({5, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    RunFor(world, 0.5f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::Quaternion::Angle(go->transform()->rotation(), engine::Quaternion::identity()),
                    0.0f);

    rb->SetFreezeRotation(false);
    // The body has slid along X by now, but the force also points along X, so its lever arm is
    // still the height of 1.
    rb->AddForceAtPosition({5, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    RunFor(world, 0.1f);
    EXPECT_GT(rb->angularVelocity().magnitude(), 0.5f) << "an off-centre push turns a free body";
}

TEST(Rigidbody, KinematicBodyStillPushesAfterRestingForLong) {
    engine::World world;
    Floor();
    GameObject* pusher = Box("Pusher", {-3, 0.5f, 0});
    Body(pusher)->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    RunFor(world, 4.0f);  // both would sleep by now
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 take the pusher from -3 to 0. It meets the crate at -1, where the
        // two half sizes of 0.5 touch, and has to shove it along from there.
        pusher->transform()->SetPosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
        world.RunFrame(testing_support::kFrame);
    }
    EXPECT_GT(crate->transform()->position().x, 0.3f);
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f) << "a kinematic body is not pushed back";
}

TEST(Rigidbody, LeavesTheWorldWithItsObjectAndComesBackWithIt) {
    engine::World world;
    GameObject* go = Box("Robot", {0, 5, 0});
    Body(go);
    auto& physics = world.GetSystem<engine::PhysicsWorld>();
    // One body with one collider counts as a single object, and no floor is created that would add
    // to the count.
    ASSERT_EQ(physics.objectCount(), 1);
    go->SetActive(false);
    EXPECT_EQ(physics.objectCount(), 0) << "its collider leaves with it, it does not stay behind as static";
    RunFor(world, 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);
    go->SetActive(true);
    RunFor(world, 0.5f);
    // Half a second of falling covers about 1.2, so the body is near 3.8 if it really moves again.
    EXPECT_LT(go->transform()->position().y, 4.0f);
    engine::Destroy(go);
    // A frame runs before the count, so the check does not depend on Destroy removing the body at
    // once.
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(physics.objectCount(), 0);
}
