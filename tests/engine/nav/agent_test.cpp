/*
 * Walks NavMeshAgents over small meshes built in code and checks arrival, turning, speed,
 * placement and recovery from outside changes. Tests build the map first, then create agents on or
 * above it, then run frames, because movement happens in World::RunFrame. SetEnabled,
 * SetDestination and Warp are checked right after the call, while a transform written from outside
 * is noticed in the next frame. Tolerances leave room for mesh height error and for the movement
 * of a frame.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "nav_scene.h"
#include "support/frame_step.h"

using namespace nav_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quaternion;
using engine::World;

namespace {

// Platform A (top y = 0) and platform B (top y = 1), joined by a ramp over x 0..4.
std::vector<NavMeshBuildSource> RampScene() {
    // The ramp shares its edges at x = 0 and x = 4 with the slabs, at their heights 0 and 1. A gap
    // or a step there could split the mesh and leave no path between the platforms.
    return {Slab(-10, 0, -3, 3, 0), Ramp(0, 4, -3, 3, 0, 1), Slab(4, 14, -3, 3, 1)};
}

// The y of the up vector is the cosine of the tilt, so this tolerance allows about 0.8 degrees in
// any direction while leaving yaw free.
void ExpectUpright(const engine::Transform& t) {
    EXPECT_NEAR(t.up().y, 1.0f, 1e-4f) << "the agent must stay upright";
}

}  // namespace

TEST(NavMeshAgent, WalksUpARampToTheOtherPlatformAndStopsAtTheStoppingDistance) {
    World world;
    MakeMap("Map", RampScene());
    NavMeshAgent* agent = MakeAgent("Robot", {-6, 0, 0});
    agent->stoppingDistance = 0.75f;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal{10, 1, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    // The walk is about 16 units; ten seconds leaves time to arrive and come to rest before the
    // checks.
    RunSeconds(world, 10);

    Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.y, 1.0f, 0.12f) << "it stands on the upper platform";
    float d = Horizontal(p, goal);
    EXPECT_LE(d, 0.75f + 0.1f);
    EXPECT_GE(d, 0.5f) << "it stops at the stopping distance, not on the point";
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    // Distance is measured to the goal itself, not to the point where the agent halts, so it
    // settles near 0.75 and not near 0.
    EXPECT_NEAR(agent->remainingDistance(), 0.75f, 0.15f);
    ExpectUpright(*agent->transform());
    EXPECT_GT(agent->transform()->forward().x, 0.9f) << "it faces the way it walked";
}

TEST(NavMeshAgent, RemainingDistanceFollowsThePathAndDecreases) {
    World world;
    MakeMap("Map", RampScene());
    NavMeshAgent* agent = MakeAgent("Robot", {-6, 0, 0});
    const Vector3 goal{10, 1, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    // Distances are read only after a frame, which gives the path request a chance to be handled.
    world.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(agent->hasPath() || agent->pathPending());
    float last = agent->remainingDistance();
    // From x = -6 to x = 10 is 16 units; the half unit below that allows for the first frame's
    // walk.
    EXPECT_GE(last, 15.5f) << "at least the straight distance";
    for (int i = 0; i < 8; ++i) {
        RunSeconds(world, 0.5f);
        float now = agent->remainingDistance();
        // Demands more than 0.5 units of progress per half second, so a distance that is stuck or
        // merely jitters downwards fails.
        EXPECT_LT(now, last - 0.5f) << "after " << (i + 1) * 0.5 << " s";
        last = now;
    }
    // The ramp is longer than its horizontal span by about 0.12 (the root of 17, minus 4), which
    // the tolerance covers wherever the agent is by now.
    EXPECT_NEAR(last, Horizontal(agent->transform()->position(), goal), 0.3f);
}

TEST(NavMeshAgent, TurnsTowardsItsMotionAtTheAngularSpeed) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    NavMeshAgent* agent = MakeAgent("Robot", {-5, 0, 0});  // faces +Z (yaw 0)
    agent->angularSpeed = 120;
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));  // along +X (yaw 90)
    RunSeconds(world, 0.25f);
    float yaw = agent->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 5.0f);
    // A quarter second at 120 degrees per second allows 30 degrees; the extra half degree is for
    // rounding.
    EXPECT_LE(yaw, 30.5f) << "no faster than 120 degrees per second";
    // Enough time for another 180 degrees, more than the rest of the turn needs, so the yaw must
    // settle at 90 without overshooting.
    RunSeconds(world, 1.5f);
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f, 3.0f);
    ExpectUpright(*agent->transform());
}

TEST(NavMeshAgent, SpeedChangesTakeEffect) {
    World world;
    MakeMap("Map", {Slab(-20, 20, -5, 5)});
    NavMeshAgent* agent = MakeAgent("Robot", {-15, 0, 0});
    agent->speed = 3;
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    // Three seconds at no more than 3 units per second cover at most about 9 of the 30 units, so
    // slowing down near the goal cannot disturb the speeds measured here.
    RunSeconds(world, 2);
    EXPECT_NEAR(agent->velocity().magnitude(), 3.0f, 0.1f);
    // No new SetDestination follows: the agent must pick up speed and isStopped while already
    // walking.
    agent->speed = 1;
    RunSeconds(world, 1);
    EXPECT_NEAR(agent->velocity().magnitude(), 1.0f, 0.05f);
    agent->isStopped = true;
    RunSeconds(world, 1);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its path";
}

TEST(NavMeshAgent, DisabledAgentIgnoresDestinationsAndLeavesItsTransformAlone) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    NavMeshAgent* agent = MakeAgent("Robot", {-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    RunSeconds(world, 0.5f);
    LogCapture log;
    agent->SetEnabled(false);
    // Taken after disabling, since the agent was still walking until then.
    Vector3 frozen = agent->transform()->position();
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    RunSeconds(world, 1);
    EXPECT_EQ(agent->transform()->position(), frozen);
    // Calls on a disabled agent are refused through their return values and must not fill the log
    // with warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(NavMeshAgent, ReenabledAgentSnapsUprightToTheNearestMeshPoint) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    NavMeshAgent* agent = MakeAgent("Robot", {-5, 0, 0});
    agent->SetEnabled(false);
    // Thrown about by physics meanwhile: up in the air and lying on its side.
    agent->transform()->SetPositionAndRotation({2, 1.2f, 3}, Quaternion::Euler(80, 45, 0));
    // Enabling places the agent at once, without a frame. It keeps x and z, drops y from 1.2 to
    // the floor and removes the pitch of 80 degrees, but keeps the yaw of 45.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-3f);
    EXPECT_NEAR(p.z, 3, 1e-3f);
    EXPECT_NEAR(p.y, 0, 0.06f) << "on the floor";
    ExpectUpright(*agent->transform());
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 45.0f, 0.5f) << "keeping its heading";
    EXPECT_TRUE(agent->SetDestination({-5, 0, 0}));
}

TEST(NavMeshAgent, AgentSpawnedInTheAirWaitsQuietlyAndIsPlacedWhenLowered) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    // Capturing starts before the agent exists, so a message logged while it is created is counted
    // too.
    LogCapture log;
    NavMeshAgent* agent = MakeAgent("Robot", {-5, 5, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    // Five units up is too far from the mesh to be placed, so a destination is refused instead of
    // being accepted and failing later.
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    RunSeconds(world, 0.5f);
    EXPECT_EQ(agent->transform()->position(), Vector3(-5, 5, 0)) << "a waiting agent moves nothing";
    EXPECT_EQ(log.Count(LogLevel::Debug, "Robot"), 1) << "said once, quietly";
    EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

    agent->transform()->SetPosition({-5, 0.5f, 0});  // a jump tween lands it
    // The waiting agent tries again during a frame; half a unit above the floor is close enough to
    // be placed.
    world.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.06f);
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
    RunSeconds(world, 5);
    EXPECT_LT(Horizontal(agent->transform()->position(), {5, 0, 0}), 0.3f);
    // Still one message: neither the waiting frames nor the placement may add another.
    EXPECT_EQ(log.Count(LogLevel::Debug, "Robot"), 1);
}

TEST(NavMeshAgent, OutsideTransformWriteIsAWarpButOtherChangesAreNot) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    NavMeshAgent* agent = MakeAgent("Robot", {-8, 0, 0});
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    RunSeconds(world, 1);

    // A scale pulse (a tween) touches the transform every frame without moving it.
    for (int i = 0; i < 30; ++i) {
        // Scales from 1.00 to 1.29 with the position unchanged. An agent that took every transform
        // change for a warp would restart each frame and never reach walking speed.
        agent->transform()->SetLocalScale(Vector3::one() * (1 + 0.01f * float(i)));
        world.RunFrame(testing_support::kFrame);
    }
    EXPECT_GT(agent->velocity().magnitude(), 3.0f) << "no warp, no loss of speed";

    agent->transform()->SetPosition({-8, 0, 4});
    world.RunFrame(testing_support::kFrame);
    Vector3 p = agent->transform()->position();
    // The margin covers the step the agent may take in the same frame that notices the new
    // position.
    EXPECT_LT(Horizontal(p, {-8, 0, 4}), 0.15f) << "it carries on from where it was put";
    EXPECT_TRUE(agent->hasPath() || agent->pathPending()) << "keeping its destination";
    RunSeconds(world, 8);
    EXPECT_LT(Horizontal(agent->transform()->position(), goal), 0.3f);
}

// A target half a unit above the floor is projected onto it, whereas x = 40 lies 30 units past the
// edge. A failed Warp returns false and leaves the agent where it was.
TEST(NavMeshAgent, WarpMovesToTheMeshAndFailsOffIt) {
    World world;
    MakeMap("Map", {Slab(-10, 10, -10, 10)});
    NavMeshAgent* agent = MakeAgent("Robot", {-8, 0, 0});
    EXPECT_TRUE(agent->Warp({3, 0.5f, 3}));
    EXPECT_LT(Horizontal(agent->transform()->position(), {3, 0, 3}), 1e-3f);
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.06f);
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_LT(Horizontal(agent->transform()->position(), {3, 0, 3}), 1e-3f);
}

TEST(NavMeshAgent, CrowdGrowsPastItsFirstSizeWithoutLosingAnyone) {
    World world;
    MakeMap("Map", {Slab(-20, 20, -20, 20)});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Rows of 30 with 1.2 units between neighbours, more than two radii of 0.35, so agents do
        // not start overlapped. The last one, i = 149, stands at x = 16.8, z = -13.2, still on the
        // slab with room for its 10 units of walk.
        NavMeshAgent* a = MakeAgent("Robot", {-18 + 1.2f * float(i % 30), 0, -18 + 1.2f * float(i / 30)});
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->SetDestination(a->transform()->position() + Vector3(0, 0, 10)));
        agents.push_back(a);
        // Runs at i = 0, 40, 80 and 120, so later agents join a crowd that is already moving.
        if (i % 40 == 0) world.RunFrame(testing_support::kFrame);  // grow while some are already walking
    }
    RunSeconds(world, 1);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(a->velocity().magnitude(), 0.5f);
    }
}
