/*
 * Keeps a Detour mesh and its crowd together with the table that maps crowd slots back to agents.
 * Placing an agent snaps it to the mesh, takes a slot and writes mesh_ and slot_ into the agent;
 * the other calls reach its crowd state through that slot. slots_, count_ and those agent fields
 * must change together, also when a full crowd is replaced by a larger one. Targets are stored in
 * mesh heights, so they can be requested again without a new search.
 */
#include "engine/nav/internal/nav_mesh_instance.h"

#include <DetourCommon.h>

#include <algorithm>

#include "engine/nav/internal/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine::nav {
namespace {
constexpr int kFirstCapacity = 64;
}

MeshInstance::MeshInstance(dtNavMesh* mesh, float heightOffset, float maxAgentRadius, NavMeshSurface* owner,
                           uint64_t sequence)
    : mesh_(mesh),
      heightOffset_(heightOffset),
      maxAgentRadius_(std::max(0.05f, maxAgentRadius)),
      owner_(owner),
      sequence_(sequence) {
    crowd_ = dtAllocCrowd();
    // On failure crowd_ stays null and valid() returns false. The other methods use crowd_
    // unchecked, so valid() has to be tested first. The mesh is still owned and is freed by the
    // destructor.
    if (!crowd_ || !crowd_->init(kFirstCapacity, maxAgentRadius_, mesh_)) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    slots_.assign(kFirstCapacity, nullptr);
}

MeshInstance::~MeshInstance() {
    for (NavMeshAgent* a : slots_)
        if (a) {
            a->mesh_ = nullptr;
            a->slot_ = -1;
            a->hasTarget_ = false;
        }
    // The crowd refers to the mesh, so it goes first.
    dtFreeCrowd(crowd_);
    FreeNavMesh(mesh_);
}

int MeshInstance::polygonCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    // Tile slots without a header are empty and hold no polygons.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool MeshInstance::FindNearest(Vector3 point, const float ext[3], dtPolyRef& ref, float out[3]) const {
    ref = 0;
    const float pos[3] = {point.x, point.y + heightOffset_, point.z};
    const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
    // The search also succeeds when the box is empty, leaving ref at 0, so both are checked.
    return dtStatusSucceed(q->findNearestPoly(pos, ext, crowd_->getFilter(0), &ref, out)) && ref != 0;
}

bool MeshInstance::FindAgentSpot(const NavMeshAgent& a, Vector3 feet, dtPolyRef& ref, float out[3]) const {
    float ext[3];
    PlacementExtents(a.radius, a.height, ext);
    return FindNearest(feet, ext, ref, out);
}

bool MeshInstance::Place(NavMeshAgent& a, Vector3 feet) {
    dtPolyRef ref;
    float snapped[3];
    if (!FindAgentSpot(a, feet, ref, snapped)) return false;
    // If growing fails the crowd stays full, addAgent returns a negative slot and placement fails
    // cleanly below.
    if (count_ == int(slots_.size())) Grow();
    dtCrowdAgentParams p;
    FillAgentParams(p, a.radius, a.height, a.isStopped ? 0 : a.speed, a.acceleration);
    int slot = crowd_->addAgent(snapped, &p);
    if (slot < 0) return false;
    // addAgent runs its own polygon search and keeps the slot even when that finds nothing, so the
    // slot has to be given back.
    if (crowd_->getAgent(slot)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(slot);
        return false;
    }
    slots_[size_t(slot)] = &a;
    ++count_;
    a.mesh_ = this;
    a.slot_ = slot;
    a.hasTarget_ = false;
    // Same order as in PushParams, so that it sends nothing until a value really differs.
    a.pushed_[0] = p.maxSpeed, a.pushed_[1] = p.maxAcceleration, a.pushed_[2] = p.radius,
    a.pushed_[3] = p.height;
    return true;
}

bool MeshInstance::Reposition(NavMeshAgent& a, Vector3 feet) {
    dtPolyRef ref;
    float snapped[3];
    if (!FindAgentSpot(a, feet, ref, snapped)) return false;
    // What addAgent does to a fresh slot, done in place so the slot (and its order) is kept.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.slot_);
    ag->corridor.reset(ref, snapped);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    // With no corners left, remainingDistance falls back to the straight line until the crowd has
    // a path again.
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, snapped);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    // Resetting the corridor dropped the path, so the stored destination is requested again from
    // the new spot.
    if (a.hasTarget_) {
        const float t[3] = {a.target_.x, a.target_.y, a.target_.z};
        crowd_->requestMoveTarget(a.slot_, a.targetRef_, t);
    }
    return true;
}

void MeshInstance::Remove(NavMeshAgent& a) {
    if (a.mesh_ != this || a.slot_ < 0) return;
    crowd_->removeAgent(a.slot_);
    slots_[size_t(a.slot_)] = nullptr;
    --count_;
    a.mesh_ = nullptr;
    a.slot_ = -1;
    a.hasTarget_ = false;
}

bool MeshInstance::RequestTarget(NavMeshAgent& a, Vector3 target) {
    float ext[3];
    DestinationExtents(ext);
    dtPolyRef ref;
    float snapped[3];
    if (!FindNearest(target, ext, ref, snapped)) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a.slot_);
    // The same point again (a robot told every frame to walk to a standing target) keeps the path.
    if (a.hasTarget_ && ref == a.targetRef_ && snapped[0] == a.target_.x && snapped[1] == a.target_.y &&
        snapped[2] == a.target_.z && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_NONE)
        return true;
    // The agent's fields change only after the crowd accepts, so a refused request leaves the
    // earlier destination recorded.
    if (!crowd_->requestMoveTarget(a.slot_, ref, snapped)) return false;
    a.hasTarget_ = true;
    a.targetRef_ = ref;
    a.target_ = {snapped[0], snapped[1], snapped[2]};
    return true;
}

void MeshInstance::ResetTarget(NavMeshAgent& a) {
    if (a.mesh_ != this) return;
    crowd_->resetMoveTarget(a.slot_);
    a.hasTarget_ = false;
}

void MeshInstance::PushParams(NavMeshAgent& a, float maxSpeed) {
    // Exact float comparison is fine here, because pushed_ holds plain copies of the values last
    // sent.
    if (a.pushed_[0] == maxSpeed && a.pushed_[1] == a.acceleration && a.pushed_[2] == a.radius &&
        a.pushed_[3] == a.height)
        return;
    dtCrowdAgentParams p;
    FillAgentParams(p, a.radius, a.height, maxSpeed, a.acceleration);
    crowd_->updateAgentParameters(a.slot_, &p);
    a.pushed_[0] = maxSpeed, a.pushed_[1] = a.acceleration, a.pushed_[2] = a.radius, a.pushed_[3] = a.height;
}

const dtCrowdAgent& MeshInstance::agent(const NavMeshAgent& a) const {
    return *crowd_->getAgent(a.slot_);
}

// A crowd has a fixed number of slots: move everyone to a crowd twice the size. Rare (the count only
// grows), and each agent keeps its position, velocity and destination.
void MeshInstance::Grow() {
    // Doubling keeps moves rare: 64 slots become 128, then 256.
    const int capacity = int(slots_.size()) * 2;
    dtCrowd* bigger = dtAllocCrowd();
    if (!bigger || !bigger->init(capacity, maxAgentRadius_, mesh_)) {
        // The old crowd stays in use, and the agents on it are untouched.
        dtFreeCrowd(bigger);
        return;
    }
    std::vector<NavMeshAgent*> moved(size_t(capacity), nullptr);
    for (size_t s = 0; s < slots_.size(); ++s) {
        NavMeshAgent* a = slots_[s];
        if (!a) continue;
        const dtCrowdAgent* old = crowd_->getAgent(int(s));
        int slot = bigger->addAgent(old->npos, &old->params);
        // An agent the new crowd refuses becomes unplaced rather than keeping a slot number from
        // the old one.
        if (slot < 0) {
            a->mesh_ = nullptr, a->slot_ = -1, a->hasTarget_ = false;
            --count_;
            continue;
        }
        // addAgent starts with zero velocity, so without this copy a moving agent would stop dead.
        dtVcopy(bigger->getEditableAgent(slot)->vel, old->vel);
        if (a->hasTarget_) {
            const float t[3] = {a->target_.x, a->target_.y, a->target_.z};
            bigger->requestMoveTarget(slot, a->targetRef_, t);
        }
        // Agents fill the new crowd from its first free slot, so gaps close up and slot numbers
        // can change: with slot 0 free, the agent in slot 1 moves to 0.
        a->slot_ = slot;
        moved[size_t(slot)] = a;
    }
    // Freed only after the loop, since old points into this crowd.
    dtFreeCrowd(crowd_);
    crowd_ = bigger;
    slots_.swap(moved);
}

}  // namespace engine::nav
