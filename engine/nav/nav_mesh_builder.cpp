/*
 * Builds a single-tile Detour mesh from triangles and supplies the sizes the crowd works with.
 * BuildSoloMesh checks its input, then runs the Recast stages in a fixed order, each fed by the
 * one before: height field, compact field, regions, contours, polygons, detail mesh. The result is
 * packed into Detour data, and the finished mesh is probed against the source triangles to measure
 * how far it floats above them. A failing stage returns a result with a null mesh and the reason
 * in error.
 */
#include "engine/nav/internal/nav_mesh_builder.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine::nav {
namespace {

// Polygons left at flag 0 are skipped by queries that use the default filter.
constexpr unsigned short kWalkableFlag = 1;  // the default query filter needs a non-zero flag
// One tile's grid: at most 16M cells (about 130 MB of height field), and no side Recast's int and its
// span coordinates cannot hold.
constexpr double kMaxGridCells = 4096.0 * 4096.0;
// At 0.2 m cells this side is about 6553 m, and a strip that long can be only about 102 m wide
// before the cell limit refuses it.
constexpr double kMaxGridSide = 32767.0;

// Recast and Detour objects come from their own allocators and must go back through the matching
// free function, never through delete. One overload per type lets Owned release whatever exists on
// every early return.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using Owned = std::unique_ptr<T, RecastFree>;

// The median lift of the mesh over the largest walkable triangles, measured rather than derived: the
// exact lift depends on how each floor height rounds to the cell grid.
float MeasureHeightOffset(const dtNavMesh& mesh, std::span<const float> v, std::span<const int> tris,
                          const BuildConfig& config) {
    // When nothing can be measured, here or below, one cellHeight stands in as the usual lift.
    Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, 64))) return config.cellHeight;
    const float cosSlope = std::cos(config.agentMaxSlope / 180.0f * float(M_PI));
    struct Sample {
        float area;
        float c[3];
    };
    // Only triangles within the slope limit are sampled, each at its centroid. The cross product's
    // length is twice the area, which sorts the same way, so it is stored as it is.
    std::vector<Sample> samples;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float* a = &v[size_t(tris[t]) * 3];
        const float* b = &v[size_t(tris[t + 1]) * 3];
        const float* c = &v[size_t(tris[t + 2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        float len = std::sqrt(rcVdot(n, n));
        if (len <= 1e-6f || n[1] / len <= cosSlope) continue;
        samples.push_back(
            {len, {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3}});
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& x, const Sample& y) { return x.area > y.area; });
    // The largest triangles come first because their centroids are the likeliest to lie clear of
    // the eroded edges; the cap bounds the cost on big maps.
    if (samples.size() > 64) samples.resize(64);
    const float ext[3] = {config.cellSize, 3 * config.cellHeight, config.cellSize};
    dtQueryFilter filter;
    std::vector<float> lifts;
    for (const Sample& s : samples) {
        // The probe starts one cell up, near where the surface is expected, and searches three
        // cells up and down.
        float probe[3] = {s.c[0], s.c[1] + config.cellHeight, s.c[2]};
        dtPolyRef ref = 0;
        float nearest[3];
        // A search that finds no polygon still succeeds, with a zero ref, so both must be tested.
        if (dtStatusFailed(query->findNearestPoly(probe, ext, &filter, &ref, nearest)) || !ref) continue;
        float h = 0;
        if (dtStatusFailed(query->getPolyHeight(ref, s.c, &h))) continue;
        float lift = h - s.c[1];
        // A lift outside this range probably belongs to another floor or a smoothed-over step.
        // With cellHeight 0.1, values between -0.1 and 0.25 are kept.
        if (lift > -config.cellHeight && lift < 2.5f * config.cellHeight) lifts.push_back(lift);
    }
    if (lifts.empty()) return config.cellHeight;
    // The median ignores a few odd samples. Only the middle element needs to be in place, so a
    // full sort is not needed; with four lifts it is the third smallest.
    std::nth_element(lifts.begin(), lifts.begin() + long(lifts.size() / 2), lifts.end());
    return lifts[lifts.size() / 2];
}

}  // namespace

std::string GridSizeError(const float bmin[3], const float bmax[3], float cellSize) {
    // Sized in double before Recast's int: huge extents would overflow to a negative size that
    // slips past the guard and asks for an absurd allocation.
    const double cellsX = (double(bmax[0]) - double(bmin[0])) / double(cellSize) + 0.5;
    // The half cell matches Recast's own rounding. An area of 1000 x 1000 m at 0.2 m gives about
    // 5000 x 5000 cells, 25 million, and is refused; 1000 x 500 m gives 12.5 million and fits.
    const double cellsZ = (double(bmax[2]) - double(bmin[2])) / double(cellSize) + 0.5;
    // Written as what must hold, so a NaN fails the comparisons and ends in the error.
    if (cellsX <= kMaxGridSide && cellsZ <= kMaxGridSide && cellsX * cellsZ <= kMaxGridCells) return "";
    std::ostringstream text;
    text << "the walkable area (" << double(bmax[0]) - double(bmin[0]) << " x "
         << double(bmax[2]) - double(bmin[2]) << " m) is too large for one tile at cellSize " << cellSize;
    return text.str();
}

BuildResult BuildSoloMesh(std::span<const float> vertices, std::span<const int> triangles,
                          const BuildConfig& config) {
    BuildResult result;
    const int nverts = int(vertices.size() / 3);
    const int ntris = int(triangles.size() / 3);
    if (nverts == 0 || ntris == 0) {
        result.error = "no walkable geometry";
        return result;
    }
    // Recast indexes the vertex array without checking, so a bad index has to be caught before any
    // stage runs.
    for (int i : triangles)
        if (i < 0 || i >= nverts) {
            result.error = "a triangle index is out of range";
            return result;
        }
    // The negated comparisons also refuse NaN, which would pass a plain "too small" test.
    if (!(config.cellSize > 0.01f) || !(config.cellHeight > 0.01f) || !(config.agentHeight > 0) ||
        !(config.agentRadius >= 0)) {
        result.error = "cellSize and cellHeight must exceed 0.01, agentHeight must be positive";
        return result;
    }

    // Recast counts in cells, and the rounding favours the agent's clearance: height and radius
    // round up, climb rounds down. With the defaults, height 2.0 becomes 20 cells, climb 0.4
    // becomes 4, and radius 0.5 becomes 3, an erosion of 0.6 m.
    rcConfig cfg{};
    cfg.cs = config.cellSize;
    cfg.ch = config.cellHeight;
    cfg.walkableSlopeAngle = config.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(config.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(config.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(config.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are in cells: at 0.2 m, isolated regions under 64 cells (2.56 m²) are dropped,
    // and regions under 400 cells (16 m²) are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // Recast takes sample distances below 0.9 as none. Cells of 0.2 m give 1.2; cells of 0.1 m
    // give 0.6, so 0 is passed and no interior samples are added.
    cfg.detailSampleDist = 6 * cfg.cs < 0.9f ? 0 : 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    if (!std::all_of(vertices.begin(), vertices.end(), [](float x) { return std::isfinite(x); })) {
        result.error = "a vertex is not a finite number";
        return result;
    }
    rcCalcBounds(vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // A margin above and below keeps floors off the grid's edges.
    cfg.bmin[1] -= cfg.ch;
    // The top also gets the agent's height, so there is room for a standing agent above the
    // highest floor.
    cfg.bmax[1] += config.agentHeight + cfg.ch;
    // Must come before rcCalcGridSize, which converts the cell counts to int.
    result.error = GridSizeError(cfg.bmin, cfg.bmax, config.cellSize);
    if (!result.error.empty()) return result;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = "out of memory for the height field";
        return result;
    }
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nverts, triangles.data(), ntris,
                            areas.data());
    // Stops here with a message about winding, the likely cause, instead of letting an empty mesh
    // fail later with a vaguer one.
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; })) {
        result.error = "no triangle faces up (a walkable face has (v1 - v0) x (v2 - v0) pointing up)";
        return result;
    }
    if (!rcRasterizeTriangles(&ctx, vertices.data(), nverts, triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        result.error = "rasterising the triangles failed";
        return result;
    }
    // The first filter can make low obstacles walkable again, so it runs before the two that
    // remove ledges and spots without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        result.error = "building the compact height field failed";
        return result;
    }
    // The compact field holds all that later stages read, so the large height field is released
    // before they allocate.
    solid.reset();
    // The order matters: erosion shrinks the walkable area, the distance field is computed from
    // what is left, and the regions grow from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = "building the walkable regions failed";
        return result;
    }
    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        result.error = "building the contours failed";
        return result;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        result.error = "building the polygon mesh failed";
        return result;
    }
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        result.error = "building the detail mesh failed";
        return result;
    }
    // Erosion can remove everything without any stage failing, for example on a ledge narrower
    // than twice the agent radius.
    if (pmesh->npolys == 0) {
        result.error = "no walkable surface is wide enough for the agent radius";
        return result;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = config.agentHeight;
    params.walkableRadius = config.agentRadius;
    params.walkableClimb = config.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour copies the polygon and detail arrays into one block, so pmesh and dmesh can be freed
    // when this function returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.error = "creating the Detour mesh data failed (too many vertices for one tile?)";
        return result;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which then frees it together with itself.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        result.error = "initialising the Detour mesh failed";
        return result;
    }
    result.mesh = mesh;
    result.polygons = pmesh->npolys;
    // Measured last, because it queries the finished mesh.
    result.heightOffset = MeasureHeightOffset(*mesh, vertices, triangles, config);
    return result;
}

void FreeNavMesh(dtNavMesh* mesh) {
    dtFreeNavMesh(mesh);
}

void FillAgentParams(dtCrowdAgentParams& p, float radius, float height, float maxSpeed,
                     float maxAcceleration) {
    // Clearing first means no field keeps a value from an earlier use of the struct.
    p = dtCrowdAgentParams{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = maxAcceleration;
    p.maxSpeed = maxSpeed;
    // Ranges scale with the agent: a radius of 0.5 looks 6 m around for neighbours and walls, and
    // 15 m along the path for shortcuts.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Both are indices into the crowd's tables of avoidance settings and query filters.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

// The minimums keep small agents placeable: radius 0.3 still searches 1 m sideways, while radius
// 0.8 searches 1.6 m.
void PlacementExtents(float radius, float height, float out[3]) {
    out[0] = std::max(1.0f, 2 * radius);
    out[1] = std::max(0.5f, height);
    out[2] = out[0];
}

// Independent of the agent's size, as a destination is often a rough point well above or beside
// the floor.
void DestinationExtents(float out[3]) {
    out[0] = 2;
    out[1] = 4;
    out[2] = 2;
}

}  // namespace engine::nav
