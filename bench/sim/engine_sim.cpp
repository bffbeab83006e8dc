/*
 * Runs the workload inside an engine world and splits each recorded frame's time by phase. The
 * constructor builds the director, the arena with its navigation mesh and the robots; after that,
 * each RunFrame steps the world once. Within that step the director publishes the frame number and
 * target, the robots react to them, and two probes stamp the clock around the phases. Afterwards
 * RunFrame turns the stamps and robot states into sums. Creation order carries meaning here, for
 * the probes as well as for the director.
 */
#include "bench/sim/engine_sim.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/frame_system.h"
#include "engine/world/world.h"

namespace sim {
namespace {

using engine::Vector3;

// The engine's drag d takes v / (1 + d dt) off per step; Bullet's damping c takes (1 - c)^dt. This d
// gives Bullet the workload's damping exactly at the 0.02 s step.
const float kDrag = float((std::pow(1.0 - kDamping, -kFixedStep) - 1.0) / kFixedStep);

Vector3 ToEngine(V3 v) {
    return {v.x, v.y, v.z};
}
V3 FromEngine(Vector3 v) {
    return {v.x, v.y, v.z};
}

// What every robot reads this frame, set by the director before any robot updates.
struct Shared {
    int frame = 0;
    V3 target;
    // False during warm-up, so knocks and respawns made then stay out of the fingerprint.
    bool record = false;
    Fingerprint* fingerprint = nullptr;
};

// Runs first (created first): advances the workload's frame and moves the target.
class SimDirector : public engine::Behaviour {
    ENGINE_CLASS(SimDirector, engine::Behaviour)
    Shared* shared = nullptr;
    // The director keeps its own count from 0, so it agrees with the caller's frame numbers only
    // if RunFrame is called once per frame, from 0, without gaps.
    int nextFrame = 0;
    void Update() override {
        shared->frame = nextFrame++;
        shared->target = TargetAt(shared->frame);
    }
};

// One robot: knocked by the schedule, dynamic for a while, then walking again (or respawned).
class SimRobot : public engine::Behaviour {
    ENGINE_CLASS(SimRobot, engine::Behaviour)
    Shared* shared = nullptr;
    int index = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Rigidbody> body;
    // True while physics drives the body and the agent is off; false while the body is kinematic
    // and the agent walks it. The two switch together in Update.
    bool dynamic = false;
    // Updates left before walking again; it means something only while dynamic.
    int framesLeft = 0;

    // Recovery comes before the knock test, so a robot that recovers this frame can be hit again
    // at once, and that counts as a new knock.
    void Update() override {
        Shared& s = *shared;
        engine::Transform* t = transform();
        // A hit on frame f sets 60 and the countdown starts on f + 1, so recovery falls on frame f
        // + 60 unless another hit resets it.
        if (dynamic && --framesLeft <= 0) {
            body->SetIsKinematic(true);
            // Tested only when the dynamic time runs out, so a robot that drops off the edge keeps
            // falling until then.
            if (OffArena(FromEngine(t->position()))) {
                V3 p = SpawnPoint(index);
                // Spawn points lie on the floor at y = 0, while the transform is the capsule's
                // centre, hence the 0.75 lift.
                t->SetPosition({p.x, p.y + kCentreLift, p.z});
                if (s.record) ++s.fingerprint->respawns;
            }
            agent->SetEnabled(true);
            dynamic = false;
        }
        // Reads the position again because a respawn above may have just moved the robot.
        Knock k = KnockAt(s.frame, index, FromEngine(t->position()), s.target);
        if (k.hit) {
            // A hit on a robot that is already dynamic adds velocity and restarts the countdown,
            // but is not a second knock.
            if (!dynamic) {
                agent->SetEnabled(false);
                body->SetIsKinematic(false);
                dynamic = true;
                if (s.record) ++s.fingerprint->knocks;
            }
            framesLeft = kKnockFrames;
            // The schedule gives a change of velocity, so the mode must be one that ignores mass.
            body->AddForce(ToEngine(k.dv), engine::ForceMode::VelocityChange);
        }
        // Turns are staggered by index: robot 0 replans on frames 0 and 15, robot 1 on 14 and 29.
        // A dynamic robot misses its turn, so after recovery it may wait up to 14 frames for a
        // fresh destination.
        if (!dynamic && Replans(s.frame, index)) agent->SetDestination(ToEngine(s.target));
    }
};

// Time stamps at phase boundaries. Systems run in creation order: the early probe is made before any
// engine system and the late one after them all, so between them they bracket each phase's work.
struct Stamps {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start, physicsStart, physicsEnd, agentsStart, agentsEnd;
    // Frames of 1/60 s against steps of 0.02 s give 5 steps in 6 frames, so some frames have none
    // and their physics stamps are left over from an earlier frame.
    bool stepped = false;
};
class EarlyProbe final : public engine::FrameSystem {
public:
    explicit EarlyProbe(engine::World&) {}
    // Must be set before the first frame, since RunPhase writes through it unchecked.
    Stamps* stamps = nullptr;
    unsigned phases() const override {
        return engine::PhaseBit(engine::FramePhase::Input) | engine::PhaseBit(engine::FramePhase::FixedStep) |
               engine::PhaseBit(engine::FramePhase::Navigation);
    }
    void RunPhase(engine::FramePhase phase) override {
        auto now = Stamps::Clock::now();
        if (phase == engine::FramePhase::Input) stamps->start = now, stamps->stepped = false;
        // Each step overwrites this stamp, so the physics time holds for at most one step per
        // frame, which a frame shorter than the step ensures.
        if (phase == engine::FramePhase::FixedStep) stamps->physicsStart = now, stamps->stepped = true;
        if (phase == engine::FramePhase::Navigation) stamps->agentsStart = now;
    }
};
class LateProbe final : public engine::FrameSystem {
public:
    explicit LateProbe(engine::World&) {}
    Stamps* stamps = nullptr;
    unsigned phases() const override {
        return engine::PhaseBit(engine::FramePhase::FixedStep) |
               engine::PhaseBit(engine::FramePhase::Navigation);
    }
    void RunPhase(engine::FramePhase phase) override {
        auto now = Stamps::Clock::now();
        if (phase == engine::FramePhase::FixedStep) stamps->physicsEnd = now;
        if (phase == engine::FramePhase::Navigation) stamps->agentsEnd = now;
    }
};

}  // namespace

// The director and robots point to shared, shared points to fingerprint, and the probes point to
// stamps. Impl sits on the heap and is not copied, so those addresses stay fixed.
struct EngineSim::Impl {
    engine::World world;
    Shared shared;
    Fingerprint fingerprint;
    PhaseTimes phases;
    Stamps stamps;
    std::vector<SimRobot*> robots;
};

EngineSim::EngineSim(int robots) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.shared.fingerprint = &s.fingerprint;
    // Asked for before any component is added, so that it precedes the systems they bring in.
    s.world.GetSystem<EarlyProbe>().stamps = &s.stamps;
    engine::GameObject::Create("Director")->AddComponent<SimDirector>()->shared = &s.shared;

    engine::GameObject* arena = engine::GameObject::Create("Arena");
    for (int b = 0; b < 2; ++b) {
        engine::GameObject* box = engine::GameObject::Create(b == 0 ? "A" : "B", arena->transform());
        box->transform()->SetPosition(ToEngine(kArena[b].centre));
        auto* c = box->AddComponent<engine::BoxCollider>();
        // The arena gives half extents, so (10, 0.5, 10) becomes a box of 20 x 1 x 20.
        c->SetSize(ToEngine(kArena[b].half) * 2);
        c->SetFriction(kFloorFriction);
    }
    auto* surface = arena->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = kRadius;
    surface->agentHeight = kHeight;
    surface->agentMaxClimb = kAgentMaxClimb;
    surface->agentMaxSlope = kAgentMaxSlope;
    surface->cellSize = kCellSize;
    surface->cellHeight = kCellHeight;
    // Needs the boxes and the settings above in place. Without a mesh the agents could not do the
    // work being measured, so the run ends here.
    if (!surface->BuildNavMesh()) {
        std::fprintf(stderr, "engine: navigation mesh failed\n");
        std::exit(1);
    }

    for (int i = 0; i < robots; ++i) {
        V3 p = SpawnPoint(i);
        engine::GameObject* go = engine::GameObject::Create("Robot#" + std::to_string(i));
        go->transform()->SetPosition({p.x, p.y + kCentreLift, p.z});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Robots start out walking, which matches SimRobot's dynamic = false.
        rb->SetIsKinematic(true);
        rb->SetMass(kMass);
        rb->SetDrag(kDrag);
        rb->SetAngularDrag(kDrag);
        rb->SetMaxAngularVelocity(1e4f);  // no spin limit: the workload has none
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(kHeight);
        capsule->SetFriction(kFriction);
        capsule->SetBounciness(0);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = kRadius;
        agent->height = kHeight;
        agent->speed = kWalkSpeed;
        agent->acceleration = kWalkAcceleration;
        agent->angularSpeed = kAngularSpeed;
        // Keeps the transform at the capsule's centre while the agent moves along the floor.
        agent->baseOffset = kCentreLift;
        agent->autoBraking = false;
        auto* robot = go->AddComponent<SimRobot>();
        robot->shared = &s.shared;
        robot->index = i;
        robot->agent = agent;
        robot->body = rb;
        s.robots.push_back(robot);
    }
    s.world.GetSystem<LateProbe>().stamps = &s.stamps;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
EngineSim::~EngineSim() = default;

void EngineSim::RunFrame(int frame, bool record) {
    Impl& s = *impl_;
    (void)frame;  // the director counts frames the same way
    s.shared.record = record;
    s.world.RunFrame(kFrameSeconds);
    // Taken before the sums below, so this bookkeeping is not charged to any phase.
    auto end = Stamps::Clock::now();
    if (!record) return;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    const Stamps& t = s.stamps;
    // Physics runs first in the engine's frame; decisions are the robots' Update, between it and the agents.
    auto afterPhysics = t.stepped ? t.physicsEnd : t.start;
    double physics = t.stepped ? ms(t.physicsStart, t.physicsEnd) : 0;
    s.phases.physics += physics;
    s.phases.decisions += ms(afterPhysics, t.agentsStart);
    s.phases.agents += ms(t.agentsStart, t.agentsEnd);
    // What remains is the time before physics and after the agents. With start 0, physics 1 to 3,
    // agents 4 to 6 and end 7: physics 2, decisions 1, agents 2, other 7 - 2 - 3 = 2.
    s.phases.other += ms(t.start, end) - physics - ms(afterPhysics, t.agentsEnd);
    ++s.phases.frames;
    int dynamicCount = 0;
    for (SimRobot* r : s.robots) {
        if (r->dynamic) {
            ++dynamicCount;
        } else {
            // Measured after the world has run, so it compares where the walkers ended the frame
            // with that frame's target.
            s.fingerprint.distanceSum +=
                HorizontalDistance(FromEngine(r->transform()->position()), s.shared.target);
            ++s.fingerprint.walkerSamples;
        }
    }
    s.fingerprint.dynamicSum += dynamicCount;
    ++s.fingerprint.frames;
}

const PhaseTimes& EngineSim::phases() const {
    return impl_->phases;
}

const Fingerprint& EngineSim::fingerprint() const {
    return impl_->fingerprint;
}

}  // namespace sim
