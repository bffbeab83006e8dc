// Navigation mesh building and crowd set-up on Recast/Detour, behind plain types. Internal to the
// engine's navigation (and the bare benchmark, which must drive Detour the same way); game code uses
// NavMeshSurface and NavMeshAgent instead.
#pragma once

#include <span>
#include <string>

struct dtNavMesh;
struct dtCrowdAgentParams;

namespace engine::nav {

// What a mesh is built for, in metres and degrees.
struct BuildConfig {
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
    float agentRadius = 0.5f;  // the walkable area is eroded by this much from every edge
    float agentHeight = 2.0f;  // clearance needed under any overhang
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
};

struct BuildResult {
    dtNavMesh* mesh = nullptr;  // null on failure; free with FreeNavMesh
    int polygons = 0;
    // How far the mesh surface lies above the geometry it was built from (Recast rasterises at
    // cellHeight and lifts the detail surface by about one cell): subtract it to stand on the floor.
    float heightOffset = 0;
    std::string error;  // why it failed, for a log line
};

// One single-tile mesh from world-space triangles (xyz triples, index triples). A triangle is walkable
// when (v1 - v0) x (v2 - v0) points up within agentMaxSlope. Cost: a few milliseconds for two 20 m
// platforms at 0.2 m cells; it grows with the covered area over cellSize squared.
BuildResult BuildSoloMesh(std::span<const float> vertices, std::span<const int> triangles,
                          const BuildConfig& config);
void FreeNavMesh(dtNavMesh* mesh);
// Why a walkable area of these bounds (x and z are read) cannot be one tile at `cellSize`, or "".
// BuildSoloMesh refuses such an area; the content check reports it before play.
std::string GridSizeError(const float bmin[3], const float bmax[3], float cellSize);

// Crowd parameters used by every agent of the engine (and the bare benchmark): avoidance, separation,
// corner anticipation and path optimisation on.
void FillAgentParams(dtCrowdAgentParams& params, float radius, float height, float maxSpeed,
                     float maxAcceleration);

// Half-extents of the box searched for the nearest polygon when an agent of this size is placed, and
// when a destination is snapped to the mesh.
void PlacementExtents(float radius, float height, float out[3]);
void DestinationExtents(float out[3]);

}  // namespace engine::nav
