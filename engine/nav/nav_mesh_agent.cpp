/*
 * Turns an agent's public calls into requests on its crowd slot and reads its state back from
 * there. Enabling registers it with the navigation system, and disabling or destroying it takes it
 * off; in between, the methods test system_ and mesh_, since an enabled agent may still be
 * unplaced. Heights are converted on the way: the crowd works on the lifted mesh surface, the
 * transform stands baseOffset above the real floor.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <DetourCommon.h>

#include "engine/nav/internal/nav_mesh_instance.h"
#include "engine/nav/navigation_system.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(NavMeshAgent);

// The system and the crowd slots hold plain pointers to the agent, so one destroyed while still
// registered must be taken off here.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    World* w = gameObject()->scene()->world();
    if (!w) return;
    w->GetSystem<NavigationSystem>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // A switched-off agent ignores destinations; that is ordinary game flow, not worth a log line.
    if (!mesh_ || !isActiveAndEnabled()) return false;
    return mesh_->RequestTarget(*this, target);
}

Vector3 NavMeshAgent::destination() const {
    if (!mesh_ || !hasTarget_) return transform()->position() - Vector3(0, baseOffset, 0);
    return {target_.x, target_.y - mesh_->heightOffset(), target_.z};
}

// Both ends are in mesh heights, so the lift cancels out.
float NavMeshAgent::remainingDistance() const {
    if (!mesh_ || !hasTarget_) return 0;
    const dtCrowdAgent& ag = mesh_->agent(*this);
    const float* from = ag.npos;
    const float target[3] = {target_.x, target_.y, target_.z};
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0) return dtVdist(from, target);
    float d = 0;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
    }
    // The crowd keeps just the next few corners. With corners 3 m and 4 m apart and the target 5 m
    // past the last one, the result is 12; if that last corner ends the path, it is 7.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(from, target);
    return d;
}

Vector3 NavMeshAgent::velocity() const {
    if (!mesh_) return Vector3::zero();
    const dtCrowdAgent& ag = mesh_->agent(*this);
    return {ag.vel[0], ag.vel[1], ag.vel[2]};
}

bool NavMeshAgent::hasPath() const {
    return mesh_ && hasTarget_ && mesh_->agent(*this).targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathIsPartial() const {
    return hasPath() && mesh_->agent(*this).partial;
}

bool NavMeshAgent::pathPending() const {
    if (!mesh_ || !hasTarget_) return false;
    unsigned char s = mesh_->agent(*this).targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!system_ || !isActiveAndEnabled()) return false;
    Transform* t = transform();
    if (!mesh_) {
        // Not placed yet: try there; the old transform stays if nothing is in reach.
        Vector3 old = t->position();
        // TryPlace receives only the agent, so the wanted position must be in the transform first.
        t->SetPosition(position);
        if (system_->TryPlace(*this)) return true;
        t->SetPosition(old);
        return false;
    }
    if (!mesh_->Reposition(*this, position - Vector3(0, baseOffset, 0))) return false;
    const dtCrowdAgent& ag = mesh_->agent(*this);
    Vector3 p(ag.npos[0], ag.npos[1] - mesh_->heightOffset() + baseOffset, ag.npos[2]);
    t->SetPosition(p);
    // Recorded after the write, so that the new version counts as our own and is not adopted as
    // another warp.
    written_ = p;
    seenVersion_ = t->version();
    return true;
}

void NavMeshAgent::ResetPath() {
    if (mesh_) mesh_->ResetTarget(*this);
}

}  // namespace engine
