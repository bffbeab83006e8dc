/*
 * Moves agents over the navigation meshes. In each navigation phase it first takes in what other
 * code did to the agents' transforms, then advances the meshes by the frame's time, then writes
 * the new poses back. Every write records the position and the transform's version, and the next
 * frame compares against both to tell outside writes from its own. The system owns the mesh
 * instances; surfaces hold raw pointers, which it clears before a mesh is destroyed. Agents
 * without a mesh stay listed and are tried again whenever game time advances.
 */
#include "engine/nav/navigation_system.h"

#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/nav/internal/nav_mesh_builder.h"
#include "engine/nav/internal/nav_mesh_instance.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object/game_object.h"
#include "engine/world/world.h"

namespace engine {
namespace {

constexpr float kDegrees = 57.29577951308232f;
constexpr float kTurnSpeedSq = 0.05f * 0.05f;  // slower than this, an agent keeps its heading
constexpr float kMovedSq = 1e-8f;              // 0.1 mm: anything further is an outside write

float YawOf(const Quaternion& q, float fallback) {
    // The heading is measured from +Z towards +X, so a forward of (1, 0, 0) gives 90. Looking
    // almost straight up or down leaves no usable horizontal part, and the fallback is returned.
    Vector3 f = q * Vector3::forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return fallback;
    return std::atan2(f.x, f.z) * kDegrees;
}

float TurnTowards(float yaw, float target, float maxDelta) {
    // remainder gives the shorter signed turn, within -180 to 180: from 350 to 10 it is 20, not
    // -340, so a maxDelta of 5 yields 355. maxDelta must not be negative, or the clamp bounds
    // would cross.
    float d = std::remainder(target - yaw, 360.0f);
    return yaw + std::clamp(d, -maxDelta, maxDelta);
}

std::string Where(Vector3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

// The top speed the crowd is given this frame: zero when stopped or arrived, and with auto-braking
// no faster than lets the agent stop at the destination at its acceleration.
float CappedSpeed(const NavMeshAgent& a) {
    if (a.isStopped) return 0;
    float cap = std::max(0.0f, a.speed);
    if ((!a.autoBraking && a.stoppingDistance <= 0) || !a.hasPath()) return cap;
    float left = a.remainingDistance() - a.stoppingDistance;
    // This is what halts an agent that has a stopping distance but no auto-braking. With braking,
    // the cap below reaches 0 by itself.
    if (a.stoppingDistance > 0 && left <= 0) return 0;
    // The speed from which a steady deceleration stops within the distance left, v = sqrt(2 * a *
    // d): acceleration 8 with 1 left allows 4. The floor of 0.01 keeps a zero or negative
    // acceleration from pinning the agent or breaking the root.
    if (a.autoBraking)
        cap = std::min(cap, std::sqrt(2 * std::max(0.01f, a.acceleration) * std::max(0.0f, left)));
    return cap;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
    // Agents and surfaces are not owned here and may live on, so their links are cleared first. An
    // index of -1 marks an agent as unlisted.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->listIndex_ = -1;
    }
    for (auto& m : meshes_)
        if (NavMeshSurface* s = m->owner()) s->DetachMesh();
    meshes_.clear();
}

void NavigationSystem::OnWorldShutdown() {}

void NavigationSystem::OnInstantiated(GameObject& root) {
    for (NavMeshSurface* s : root.GetComponentsInChildren<NavMeshSurface>(true))
        s->BuildNavMesh();
}

bool NavigationSystem::Build(NavMeshSurface& surface, std::span<const float> vertices,
                             std::span<const int> triangles, const nav::BuildConfig& config) {
    // The new mesh is built while the old one still exists, so the agents on the old one can be
    // read from its slots afterwards.
    nav::BuildResult built = nav::BuildSoloMesh(vertices, triangles, config);
    std::unique_ptr<nav::MeshInstance> instance;
    if (built.mesh) {
        instance = std::make_unique<nav::MeshInstance>(built.mesh, built.heightOffset, config.agentRadius,
                                                       &surface, nextSequence_++);
        if (!instance->valid()) {
            instance.reset();
            built.error = "the crowd could not be created";
        }
    }
    // The agents on the old mesh go over to the new one, destinations included.
    struct Moved {
        NavMeshAgent* agent;
        bool hadTarget;
        Vector3 target;
    };
    // Targets are copied out before Release destroys the old instance and its slots. A slot may be
    // empty.
    std::vector<Moved> moved;
    if (nav::MeshInstance* old = surface.mesh()) {
        for (NavMeshAgent* a : old->slots())
            if (a) moved.push_back({a, a->hasTarget_, a->destination()});
        Release(surface);
    }
    // Checked only after the release, so a failed build leaves the surface with no mesh rather
    // than an outdated one.
    if (!instance) {
        Log::Error("[NAV] " + surface.name() + ": navigation mesh not built: " + built.error);
        return false;
    }
    // The mesh must be registered before any agent is placed, since MeshFor finds it through the
    // surface or at the end of meshes_.
    surface.mesh_ = instance.get();
    meshes_.push_back(std::move(instance));
    for (const Moved& m : moved)
        if (TryPlace(*m.agent) && m.hadTarget) m.agent->SetDestination(m.target);
    // Agents waiting for a mesh may find this one.
    for (NavMeshAgent* a : agents_)
        if (!a->mesh_) TryPlace(*a);
    return true;
}

void NavigationSystem::Release(NavMeshSurface& surface) {
    nav::MeshInstance* m = surface.mesh();
    if (!m) return;
    surface.DetachMesh();
    for (size_t i = 0; i < meshes_.size(); ++i)
        if (meshes_[i].get() == m) {
            // An ordered erase, not a swap with the last entry: MeshFor relies on the newest mesh
            // being at the back.
            meshes_.erase(meshes_.begin() + long(i));
            break;
        }
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
    // An index of 0 or more means the agent is already listed, so adding it twice has no effect.
    if (a.listIndex_ >= 0) return;
    a.system_ = this;
    a.listIndex_ = int(agents_.size());
    a.waitLogged_ = false;
    agents_.push_back(&a);
    TryPlace(a);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
    if (a.mesh_) a.mesh_->Remove(a);
    if (a.listIndex_ >= 0 && size_t(a.listIndex_) < agents_.size() && agents_[size_t(a.listIndex_)] == &a) {
        // The last agent fills the gap and takes over its index: removing A from A, B, C leaves C,
        // B. When the agent is itself the last, these lines write to it, so its index may be reset
        // only afterwards.
        agents_[size_t(a.listIndex_)] = agents_.back();
        agents_[size_t(a.listIndex_)]->listIndex_ = a.listIndex_;
        agents_.pop_back();
    }
    a.listIndex_ = -1;
    a.system_ = nullptr;
}

nav::MeshInstance* NavigationSystem::MeshFor(const NavMeshAgent& a) const {
    // A surface above the agent wins if it has a mesh; otherwise the newest mesh of all is used.
    if (NavMeshSurface* s = a.GetComponentInParent<NavMeshSurface>(); s && s->mesh()) return s->mesh();
    return meshes_.empty() ? nullptr : meshes_.back().get();
}

bool NavigationSystem::TryPlace(NavMeshAgent& a) {
    nav::MeshInstance* m = MeshFor(a);
    Transform* t = a.transform();
    Vector3 p = t->position();
    // baseOffset is the transform's height above the mesh, so it is taken off for the search and
    // added back in WriteTransform. With an offset of 1, a transform at y = 3 is looked up at y =
    // 2.
    if (!m || !m->Place(a, p - Vector3(0, a.baseOffset, 0))) {
        // Expected for an agent spawned in the air: say it once, quietly, and retry every frame.
        if (!a.waitLogged_) {
            a.waitLogged_ = true;
            Log::Debug("[NAV] " + a.name() + ": no navigation mesh within reach of " + Where(p) +
                       "; the agent waits to be placed");
        }
        return false;
    }
    a.waitLogged_ = false;
    a.yaw_ = YawOf(t->rotation(), a.yaw_);
    // A dt of 0 moves the transform without turning it towards the velocity. With updateRotation
    // set, the rotation is also reduced to its yaw, which drops pitch and roll.
    WriteTransform(a, 0, a.updateRotation);
    return true;
}

// Before the crowd moves: outside writes become warps, waiting agents get another chance, and
// changed speeds reach the crowd.
void NavigationSystem::Prepare(NavMeshAgent& a) {
    if (!a.mesh_) {
        TryPlace(a);
        return;
    }
    Transform* t = a.transform();
    // A new version may mean only a turn, so the position is compared separately: an outside
    // rotation changes the heading without warping the agent.
    if (t->version() != a.seenVersion_) {
        Vector3 p = t->position();
        if ((p - a.written_).sqrMagnitude() > kMovedSq) {
            // If the mesh cannot take the new position, the agent leaves it and is placed afresh,
            // or waits when that fails too.
            if (!a.mesh_->Reposition(a, p - Vector3(0, a.baseOffset, 0))) {
                a.mesh_->Remove(a);
                TryPlace(a);
                return;
            }
        }
        a.yaw_ = YawOf(t->rotation(), a.yaw_);
        a.written_ = p;
        a.seenVersion_ = t->version();
    }
    a.mesh_->PushParams(a, CappedSpeed(a));
}

void NavigationSystem::WriteTransform(NavMeshAgent& a, float dt, bool upright) {
    const dtCrowdAgent& ag = a.mesh_->agent(a);
    // The crowd's height includes the mesh's heightOffset, which is removed before baseOffset is
    // added: 2.1 with offsets 0.1 and 1 gives 3.
    Vector3 p(ag.npos[0], ag.npos[1] - a.mesh_->heightOffset() + a.baseOffset, ag.npos[2]);
    float yaw = a.yaw_;
    if (a.updateRotation && dt > 0) {
        float vx = ag.vel[0], vz = ag.vel[2];
        // The turn is limited by angularSpeed in degrees per second: 120 over 0.02 s allows 2.4
        // degrees.
        if (vx * vx + vz * vz > kTurnSpeedSq)
            yaw = TurnTowards(yaw, std::atan2(vx, vz) * kDegrees, std::max(0.0f, a.angularSpeed) * dt);
    }
    Transform* t = a.transform();
    bool turned = yaw != a.yaw_;
    // The rotation is written only when it has to change, so one set by other code survives while
    // updateRotation is off. An agent that stands still and was not touched gets no write at all.
    if (upright || (turned && a.updateRotation)) {
        t->SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
    } else if (p != a.written_ || t->version() != a.seenVersion_) {
        t->SetPosition(p);
    }
    a.yaw_ = yaw;
    a.written_ = p;
    // Read after the write, which changes the version. Taken earlier, it would make the next
    // Prepare treat this write as an outside one.
    a.seenVersion_ = t->version();
}

void NavigationSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Navigation || agents_.empty()) return;
    const float dt = world_.time().deltaTime;
    if (dt <= 0) return;  // game time stands still: so do the agents
    for (size_t i = 0; i < agents_.size(); ++i)
        Prepare(*agents_[i]);
    for (auto& m : meshes_)
        m->Update(dt);
    for (NavMeshAgent* a : agents_)
        if (a->mesh_) WriteTransform(*a, dt, false);
}

}  // namespace engine
