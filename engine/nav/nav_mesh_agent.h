// NavMeshAgent: walks its object over a navigation mesh towards a destination, avoiding other agents.
// Agents move in the frame's navigation phase (after Update and named calls, before tweens); an agent
// writes only its transform's world position and an upright yaw (turning towards its motion at
// angularSpeed), and adopts any other write to its transform as a warp.
//
// Placement: an agent belongs to the mesh of the NavMeshSurface above it (else the newest mesh). When
// enabled it is placed at once on the nearest mesh point within reach (max(1 m, 2 radii) sideways,
// max(0.5 m, height) up or down); when there is none (spawned in the air) it waits quietly (one debug
// line) and is placed, upright, as soon as its transform is within reach of the mesh. A disabled agent leaves
// its transform alone, forgets its path and ignores destinations (SetDestination returns false).
//
// The transform stands `baseOffset` above the mesh surface: a pivot at the feet needs 0.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"
#include "engine/object/behaviour.h"

namespace engine {

class NavigationSystem;
namespace nav {
class MeshInstance;
}

class NavMeshAgent : public Behaviour {
    ENGINE_CLASS(NavMeshAgent, Behaviour)

    float speed = 3.5f;           // top speed, m/s
    float acceleration = 8.0f;    // m/s^2, for speeding up and braking
    float angularSpeed = 120.0f;  // degrees per second of turning towards the motion
    float stoppingDistance = 0;   // stops this far (along the path) before the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0;        // transform height above the mesh surface
    bool autoBraking = true;     // slow down so as to stop at the destination rather than overshoot
    bool updateRotation = true;  // turn the transform (yaw only); off: position only
    bool isStopped = false;      // keeps the path but brakes to a stand

    // Asks for a path to the mesh point nearest `target` (searched within 2 m sideways, 4 m up and
    // down). False when the agent is disabled, not placed on a mesh, or no mesh point is near the
    // target. Cheap: the path is searched during the navigation phase. Calling it every frame is fine.
    bool SetDestination(Vector3 target);
    // The destination on the mesh (ground level), or the agent's position without one.
    Vector3 destination() const;
    // Distance left along the path (the next corners exactly, the rest as the crow flies); 0 without a
    // destination.
    float remainingDistance() const;
    Vector3 velocity() const;  // m/s; zero when not placed
    bool isOnNavMesh() const { return mesh_ != nullptr; }
    bool hasPath() const;
    bool pathPending() const;
    // A path that ends short of the destination: no way over the mesh reaches it (another island).
    bool pathIsPartial() const;
    // Moves the agent (and its transform) to the mesh point nearest `position`, keeping its
    // destination. False when disabled or no mesh point is within reach.
    bool Warp(Vector3 position);
    void ResetPath();

    static void Describe(ClassBuilder<NavMeshAgent>& c) {
        c.Field("speed", &NavMeshAgent::speed);
        c.Field("acceleration", &NavMeshAgent::acceleration);
        c.Field("angularSpeed", &NavMeshAgent::angularSpeed);
        c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        c.Field("radius", &NavMeshAgent::radius);
        c.Field("height", &NavMeshAgent::height);
        c.Field("baseOffset", &NavMeshAgent::baseOffset);
        c.Field("autoBraking", &NavMeshAgent::autoBraking);
        c.Field("updateRotation", &NavMeshAgent::updateRotation);
        c.Field("isStopped", &NavMeshAgent::isStopped);
    }

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshAgent() override;

private:
    friend class NavigationSystem;
    friend class nav::MeshInstance;

    NavigationSystem* system_ = nullptr;  // set while enabled
    nav::MeshInstance* mesh_ = nullptr;   // set while placed
    int slot_ = -1;                       // crowd slot on mesh_
    int listIndex_ = -1;                  // position in the system's agent list
    uint64_t seenVersion_ = 0;            // transform version after our last write or look
    Vector3 written_;                     // world position we last wrote
    float yaw_ = 0;                       // degrees, 0 faces +Z
    bool hasTarget_ = false;
    uint32_t targetRef_ = 0;  // polygon of the destination
    Vector3 target_;          // destination on the mesh surface (mesh heights)
    bool waitLogged_ = false;
    float pushed_[5] = {-1, -1, -1, -1, -1};  // crowd parameters last sent
};

}  // namespace engine
