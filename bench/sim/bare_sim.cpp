/*
 * Simulates robots that walk after a moving target and get knocked over, driving Bullet and Detour
 * directly. A walker is a kinematic body that follows its crowd agent; a knocked robot gives up
 * its agent and becomes a dynamic body until its countdown ends. The constructor builds floors,
 * navigation mesh and crowd before the robots, because placing a robot needs the crowd. RunFrame
 * then makes decisions, moves the agents and steps the physics, in that order, with Robot::pos
 * carrying the result of one phase into the next. Recorded frames also add to the phase times and
 * the fingerprint.
 */
#include "bench/sim/bare_sim.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/nav/internal/nav_mesh_builder.h"

namespace sim {
namespace {

// The twelve triangles of a box, each wound so (v1 - v0) x (v2 - v0) points out of the box.
void AppendBox(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
    // Indices start after the vertices already present, so several boxes can share one list.
    int base = int(verts.size() / 3);
    // The bits of k pick the sides: bit 0 is +x, bit 1 is +y, bit 2 is +z, so corner 5 lies at +x,
    // -y, +z.
    for (int k = 0; k < 8; ++k) {
        verts.push_back(b.centre.x + ((k & 1) ? b.half.x : -b.half.x));
        verts.push_back(b.centre.y + ((k & 2) ? b.half.y : -b.half.y));
        verts.push_back(b.centre.z + ((k & 4) ? b.half.z : -b.half.z));
    }
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto at = [&](int v, int axis) { return verts[size_t(base + v) * 3 + size_t(axis)]; };
    const float c[3] = {b.centre.x, b.centre.y, b.centre.z};
    for (const auto& f : faces) {
        // Splits the face along the diagonal from f[0] to f[2]: corners 0, 1, 2 and then 0, 2, 3.
        for (int t = 0; t < 2; ++t) {
            int v0 = f[0], v1 = f[1 + t], v2 = f[2 + t];
            float e0[3], e1[3], n[3], out = 0;
            for (int a = 0; a < 3; ++a)
                e0[a] = at(v1, a) - at(v0, a), e1[a] = at(v2, a) - at(v0, a);
            dtVcross(n, e0, e1);
            // Dots the normal with the way from box centre to triangle centre; a negative sum
            // means the winding faces inward. With half extents of 1, triangle 0, 2, 6 has normal
            // (4, 0, 0) but sits at x = -1, so out is -4 and it becomes 0, 6, 2.
            for (int a = 0; a < 3; ++a)
                out += n[a] * ((at(v0, a) + at(v1, a) + at(v2, a)) / 3 - c[a]);
            if (out < 0) std::swap(v1, v2);
            tris.insert(tris.end(), {base + v0, base + v1, base + v2});
        }
    }
}

// Bodies are set up as the engine's physics sets them up (materials combined by their mean, swept-sphere
// CCD for dynamic bodies, its sleeping thresholds), so both sides simulate the same physics and only
// the layer in between differs. Bullet's default multiplies materials.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.4 against 0.8 gives 0.6, where the product would give 0.32.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// The remainder gives the shorter way round, in degrees: from 350 to 10 the difference is 20, not
// -340, and a maxDelta of 5 yields 355. The result is not wrapped, so it may pass 360; the next
// call copes with that.
float TurnTowards(float yaw, float target, float maxDelta) {
    float d = std::remainder(target - yaw, 360.0f);
    if (d > maxDelta) d = maxDelta;
    if (d < -maxDelta) d = -maxDelta;
    return yaw + d;
}

// Walks with an agent, waits for a place on the mesh, or is dynamic after a knock. The body and
// motion pointers do not own; Impl's vectors do.
struct Robot {
    btRigidBody* body = nullptr;
    btDefaultMotionState* motion = nullptr;
    V3 pos;          // capsule centre, as the last write or step left it
    float yaw = 0;   // degrees, 0 = +Z
    int agent = -1;  // crowd slot while walking and placed
    bool dynamic = false;
    bool waiting = false;  // walking but not yet placed on the mesh
    // Counts down only while dynamic; a further hit sets it back to the full time.
    int framesLeft = 0;
};

}  // namespace

// Member order matters: the world is built from the four members above it, and bodies are
// destroyed before the motion states and shapes they point to.
struct BareSim::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Used for each floor body, so its half extents have to match the kArena boxes, from which the
    // navigation mesh is built.
    btBoxShape floorShape{btVector3(10, 0.5f, 10)};
    btCapsuleShape robotShape{kRadius, kStraight};
    std::vector<std::unique_ptr<btRigidBody>> floors;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Robot> robots;
    dtNavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    // Mesh heights are world heights plus this; Place adds it and RunFrame takes it off again.
    float heightOffset = 0;
    dtCrowdAgentParams params{};
    FixedClock clock;

    ~Impl() {
        // The world holds plain pointers, so bodies leave it before their vectors free them. The
        // crowd likewise goes before the mesh it walks on.
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& b : floors)
            world.removeRigidBody(b.get());
        dtFreeCrowd(crowd);
        engine::nav::FreeNavMesh(mesh);
    }

    // A walker's new pose; Bullet derives its velocity from the move at the next step, unless the robot
    // was just stood up or respawned there (a teleport, with no velocity).
    void SetPose(Robot& r, bool teleport) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(r.pos.x, r.pos.y, r.pos.z));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), r.yaw * SIMD_RADS_PER_DEG));
        // Bullet reads a kinematic body's pose from its motion state at each step, so setting only
        // the body's transform would be undone there.
        r.motion->setWorldTransform(t);
        r.body->setWorldTransform(t);
        // With the previous pose equal to the new one, the derived velocity is zero and a respawn
        // does not fling its neighbours.
        if (teleport) r.body->setInterpolationWorldTransform(t);
    }

    void MakeKinematic(Robot& r) {
        btRigidBody* b = r.body;
        // Taken out and added again because Bullet picks the collision group from the body's flags
        // when it is added.
        world.removeRigidBody(b);
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setLinearVelocity({0, 0, 0});
        b->setAngularVelocity({0, 0, 0});
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->setInterpolationLinearVelocity({0, 0, 0});
        b->setInterpolationAngularVelocity({0, 0, 0});
        world.addRigidBody(b);
        r.dynamic = false;
    }

    void MakeDynamic(Robot& r) {
        btRigidBody* b = r.body;
        world.removeRigidBody(b);
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia;
        robotShape.calculateLocalInertia(kMass, inertia);
        b->setMassProps(kMass, inertia);
        b->updateInertiaTensor();
        b->setLinearVelocity({0, 0, 0});
        b->setAngularVelocity({0, 0, 0});
        b->clearForces();
        // Forced, since Bullet's plain setActivationState is ignored while a body is in
        // DISABLE_DEACTIVATION, the state walkers are in.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
        // Swept-sphere CCD as the engine gives every dynamic body.
        btVector3 lo, hi;
        robotShape.getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * btScalar(0.5);
        // For an upright capsule this is the radius. A radius of 0.3 would give a motion threshold
        // of 0.15 and a swept sphere of 0.12.
        btScalar smallest = half[half.minAxis()];
        b->setCcdMotionThreshold(smallest * btScalar(0.5));
        b->setCcdSweptSphereRadius(smallest * btScalar(0.4));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->setInterpolationLinearVelocity({0, 0, 0});
        b->setInterpolationAngularVelocity({0, 0, 0});
        world.addRigidBody(b);
        r.dynamic = true;
    }

    // Puts a walking robot's agent on the nearest mesh point within reach, or leaves it waiting.
    void Place(Robot& r) {
        float ext[3];
        engine::nav::PlacementExtents(kRadius, kHeight, ext);
        // From capsule centre down to the feet, then into mesh height.
        float feet[3] = {r.pos.x, r.pos.y - kCentreLift + heightOffset, r.pos.z};
        dtPolyRef ref = 0;
        float snapped[3];
        crowd->getNavMeshQuery()->findNearestPoly(feet, ext, crowd->getFilter(0), &ref, snapped);
        // A zero reference means no polygon within reach; RunFrame tries again each frame while
        // the robot waits.
        if (!ref) {
            r.waiting = true;
            return;
        }
        r.agent = crowd->addAgent(snapped, &params);
        r.waiting = r.agent < 0;
    }

    // The slot number has to be forgotten, because the crowd may give the freed slot to another
    // robot.
    void Unplace(Robot& r) {
        if (r.agent >= 0) crowd->removeAgent(r.agent);
        r.agent = -1;
        r.waiting = false;
    }
};

BareSim::BareSim(int robots) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    s.world.setForceUpdateAllAabbs(false);  // static floors keep their boxes
    // These callbacks are global in Bullet and so apply to every world in the process.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;

    std::vector<float> verts;
    std::vector<int> tris;
    for (const Box& box : kArena) {
        AppendBox(box, verts, tris);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &s.floorShape);
        info.m_startWorldTransform.setOrigin(btVector3(box.centre.x, box.centre.y, box.centre.z));
        info.m_friction = kFloorFriction;
        info.m_restitution = 0;
        s.floors.push_back(std::make_unique<btRigidBody>(info));
        s.world.addRigidBody(s.floors.back().get());
    }
    engine::nav::BuildConfig cfg;
    cfg.cellSize = kCellSize;
    cfg.cellHeight = kCellHeight;
    cfg.agentRadius = kRadius;
    cfg.agentHeight = kHeight;
    cfg.agentMaxClimb = kAgentMaxClimb;
    cfg.agentMaxSlope = kAgentMaxSlope;
    engine::nav::BuildResult built = engine::nav::BuildSoloMesh(verts, tris, cfg);
    if (!built.mesh) {
        std::fprintf(stderr, "bare: navigation mesh failed: %s\n", built.error.c_str());
        std::exit(1);
    }
    s.mesh = built.mesh;
    s.heightOffset = built.heightOffset;
    s.crowd = dtAllocCrowd();
    s.crowd->init(robots, kRadius, s.mesh);
    engine::nav::FillAgentParams(s.params, kRadius, kHeight, kWalkSpeed, kWalkAcceleration);

    s.robots.resize(size_t(robots));
    for (int i = 0; i < robots; ++i) {
        Robot& r = s.robots[size_t(i)];
        V3 p = SpawnPoint(i);
        r.pos = {p.x, p.y + kCentreLift, p.z};
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(r.pos.x, r.pos.y, r.pos.z));
        s.motions.push_back(std::make_unique<btDefaultMotionState>(t));
        r.motion = s.motions.back().get();
        // Mass 0 suits a walker, which is moved by its pose; MakeDynamic supplies mass and inertia
        // at a knock.
        btRigidBody::btRigidBodyConstructionInfo info(0, r.motion, &s.robotShape);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = kDamping;
        info.m_angularDamping = kDamping;
        s.bodies.push_back(std::make_unique<btRigidBody>(info));
        r.body = s.bodies.back().get();
        r.body->setSleepingThresholds(btScalar(0.1), btScalar(0.1));  // the engine's
        r.body->setCollisionFlags(r.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.body->setActivationState(DISABLE_DEACTIVATION);
        s.world.addRigidBody(r.body);
        s.Place(r);
    }
}

// Defaulted here, where Impl is complete, as its unique_ptr needs.
BareSim::~BareSim() = default;

void BareSim::RunFrame(int f, bool record) {
    Impl& s = *impl_;
    const float dt = float(kFrameSeconds);
    const V3 target = TargetAt(f);
    const int n = int(s.robots.size());
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();

    // Events and decisions, robot by robot.
    for (int i = 0; i < n; ++i) {
        Robot& r = s.robots[size_t(i)];
        // The countdown runs only for dynamic robots. Were kKnockFrames 3, a robot hit in frame 10
        // would stand up in frame 13.
        if (r.dynamic && --r.framesLeft <= 0) {
            if (OffArena(r.pos)) {
                V3 p = SpawnPoint(i);
                r.pos = {p.x, p.y + kCentreLift, p.z};
                if (record) ++fingerprint_.respawns;
            }
            // Stand up facing where the body faced.
            btVector3 fwd = r.body->getWorldTransform().getBasis() * btVector3(0, 0, 1);
            // A body whose forward axis points almost straight up or down has no heading, so the
            // old yaw is kept.
            if (fwd.x() * fwd.x() + fwd.z() * fwd.z() > 1e-6f)
                r.yaw = std::atan2(fwd.x(), fwd.z()) * SIMD_DEGS_PER_RAD;
            // The order counts: this call keeps the tumbled pose, SetPose then replaces it with
            // the upright one, and Place searches from the final position.
            s.MakeKinematic(r);
            s.SetPose(r, true);
            s.Place(r);
        }
        Knock k = KnockAt(f, i, r.pos, target);
        if (k.hit) {
            // A hit on a robot already down only renews its time and adds velocity; it is not
            // counted as a new knock.
            if (!r.dynamic) {
                s.Unplace(r);
                s.MakeDynamic(r);
                if (record) ++fingerprint_.knocks;
            }
            r.framesLeft = kKnockFrames;
            // A body that has gone to sleep would not respond to the new velocity.
            r.body->activate(true);
            r.body->setLinearVelocity(r.body->getLinearVelocity() + btVector3(k.dv.x, k.dv.y, k.dv.z));
        }
        if (!r.dynamic && r.agent >= 0 && Replans(f, i)) {
            float ext[3];
            engine::nav::DestinationExtents(ext);
            const float tp[3] = {target.x, target.y, target.z};
            dtPolyRef ref = 0;
            float snapped[3];
            s.crowd->getNavMeshQuery()->findNearestPoly(tp, ext, s.crowd->getFilter(0), &ref, snapped);
            // With no mesh point near the target, the agent keeps its earlier destination.
            if (ref) s.crowd->requestMoveTarget(r.agent, ref, snapped);
        }
    }

    const auto t1 = Clock::now();
    // Agents: place the waiting ones, move the crowd, write the walkers' bodies.
    for (Robot& r : s.robots)
        if (!r.dynamic && r.waiting) s.Place(r);
    s.crowd->update(dt, nullptr);
    const float maxTurn = kAngularSpeed * dt;
    for (Robot& r : s.robots) {
        if (r.dynamic || r.agent < 0) continue;
        const dtCrowdAgent* a = s.crowd->getAgent(r.agent);
        V3 next{a->npos[0], a->npos[1] - s.heightOffset + kCentreLift, a->npos[2]};
        float vx = a->vel[0], vz = a->vel[2];
        float yaw = r.yaw;
        // Below a speed of 0.05 the direction means little, so the robot keeps its yaw instead of
        // jittering.
        if (vx * vx + vz * vz > 0.05f * 0.05f)
            yaw = TurnTowards(r.yaw, std::atan2(vx, vz) * SIMD_DEGS_PER_RAD, maxTurn);
        if (next.x == r.pos.x && next.y == r.pos.y && next.z == r.pos.z && yaw == r.yaw) continue;
        r.pos = next;
        r.yaw = yaw;
        s.SetPose(r, false);
    }

    const auto t2 = Clock::now();
    // Physics at its fixed step.
    for (int steps = s.clock.Advance(); steps > 0; --steps) {
        // Zero substeps make Bullet advance by exactly the given time, without its own accumulator
        // or interpolation.
        s.world.stepSimulation(btScalar(kFixedStep), 0);
        for (Robot& r : s.robots) {
            if (!r.dynamic) continue;
            const btVector3& o = r.body->getWorldTransform().getOrigin();
            r.pos = {o.x(), o.y(), o.z()};
        }
    }

    const auto t3 = Clock::now();
    // Unrecorded frames run the same simulation and leave only the statistics untouched.
    if (!record) return;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    phases_.decisions += ms(t0, t1);
    phases_.agents += ms(t1, t2);
    phases_.physics += ms(t2, t3);
    ++phases_.frames;
    int dynamicCount = 0;
    for (Robot& r : s.robots) {
        if (r.dynamic) {
            ++dynamicCount;
        } else {
            // Waiting robots count as walkers here too. The sums are gathered after t3, so they do
            // not add to the physics time.
            fingerprint_.distanceSum += HorizontalDistance(r.pos, target);
            ++fingerprint_.walkerSamples;
        }
    }
    fingerprint_.dynamicSum += dynamicCount;
    ++fingerprint_.frames;
}

}  // namespace sim
