/*
 * Feeds hand-made geometry to the navigation mesh builder and checks what is accepted, how meshes
 * share a world and what agents do when a mesh is replaced or removed. The scene helpers take no
 * World argument, so every test declares its World before making maps or agents. Agents receive a
 * destination first and are then judged by where they stand after some simulated seconds. Where
 * refusal matters, a LogCapture opened before the build counts the errors.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/log.h"
#include "nav_scene.h"

using namespace nav_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::NavigationSystem;
using engine::World;

// Winding decides which side is up. With v0 = (-5,0,-5), v1 = (-5,0,5) and v2 = (5,0,5), the edges
// (0,0,10) and (10,0,10) have the cross product (0,100,0). Swapping the last two indices gives
// (0,-100,0), which leaves nothing to walk on.
TEST(NavMeshSurface, OnlyTrianglesFacingUpAreWalkable) {
    struct Case {
        const char* name;
        std::vector<int> indices;
        bool walkable;
    };
    const Case cases[] = {
        {"(v1 - v0) x (v2 - v0) up", {0, 1, 2, 0, 2, 3}, true},
        {"the same quad wound the other way", {0, 2, 1, 0, 3, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        LogCapture log;
        auto source =
            NavMeshBuildSource::Triangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, c.indices);
        // The map gets no geometry here, so both the result and the error count below belong to
        // the explicit BuildNavMesh call.
        NavMeshSurface* surface = MakeMap("Floor", {}, false);
        EXPECT_EQ(surface->BuildNavMesh({source}), c.walkable);
        EXPECT_EQ(surface->hasNavMesh(), c.walkable);
        // A refused build logs exactly one error naming the surface; a successful one logs none.
        EXPECT_EQ(log.Count(LogLevel::Error, "[NAV] Floor"), c.walkable ? 0 : 1);
    }
}

TEST(NavMeshSurface, DisjointPlatformsAreOneMeshAndAgentsMoveOnEach) {
    World world;
    NavMeshSurface* surface = MakeMap("Map", {Slab(-20, -10, -5, 5), Slab(10, 20, -5, 5)});
    EXPECT_EQ(world.GetSystem<NavigationSystem>().meshCount(), 1);
    // A lower bound, one polygon per platform, because the builder is free to split a slab
    // further.
    EXPECT_GE(surface->polygonCount(), 2);
    NavMeshAgent* left = MakeAgent("Left", {-18, 0, 0});
    NavMeshAgent* right = MakeAgent("Right", {18, 0, 0});
    ASSERT_TRUE(left->SetDestination({-12, 0, 3}));
    // Across the gap: the agent walks to the near edge and stays on its own platform.
    ASSERT_TRUE(right->SetDestination({-15, 0, 0}));
    RunSeconds(world, 6);
    EXPECT_LT(Horizontal(left->transform()->position(), {-12, 0, 3}), 0.3f);
    float x = right->transform()->position().x;
    // The right slab begins at x = 10, so the agent that started at 18 must have crossed its
    // platform and stopped just inside that edge.
    EXPECT_GT(x, 10.0f);
    EXPECT_LT(x, 11.0f) << "waiting at the edge nearest the unreachable point";
}

TEST(NavMeshSurface, AgentsUseTheirOwnMapsMeshAndLoseItWithTheMap) {
    World world;
    NavMeshSurface* oldMap = MakeMap("OldMap", {Slab(-10, 0, -5, 5)});
    // Parenting the agent under a map's transform is what ties it to that map's mesh.
    NavMeshAgent* oldRobot = MakeAgent("OldRobot", {-5, 0, 0}, oldMap->transform());
    NavMeshSurface* newMap = MakeMap("NewMap", {Slab(20, 30, -5, 5)});
    NavMeshAgent* newRobot = MakeAgent("NewRobot", {25, 0, 0}, newMap->transform());
    NavMeshAgent* stray = MakeAgent("Stray", {22, 0, 0});  // under no map: the newest mesh
    auto& nav = world.GetSystem<NavigationSystem>();
    EXPECT_EQ(nav.meshCount(), 2);
    EXPECT_TRUE(oldRobot->isOnNavMesh()) << "on its own map's mesh, not the newest";
    EXPECT_TRUE(newRobot->isOnNavMesh());
    EXPECT_TRUE(stray->isOnNavMesh());

    // Both maps live for the frame of the swap, each robot walking on its own.
    ASSERT_TRUE(oldRobot->SetDestination({-2, 0, 0}));
    ASSERT_TRUE(newRobot->SetDestination({28, 0, 0}));
    // The raw pointer can't be tested once its object is gone, so a Ref is taken before the
    // destroy.
    engine::Ref<NavMeshAgent> oldRef(oldRobot);
    engine::Destroy(oldMap->gameObject());
    RunSeconds(world, 2);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(nav.meshCount(), 1);
    // Three agents were made; OldRobot went with its parent map, leaving NewRobot and Stray.
    EXPECT_EQ(nav.agentCount(), 2);
    EXPECT_LT(Horizontal(newRobot->transform()->position(), {28, 0, 0}), 0.3f);
}

TEST(NavMeshSurface, RebuildKeepsAgentsAndDestinations) {
    World world;
    NavMeshSurface* map = MakeMap("Map", {Slab(-10, 10, -5, 5)});
    NavMeshAgent* agent = MakeAgent("Robot", {-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunSeconds(world, 1);
    // Rebuilds while the agent is under way. The new mesh replaces the old one of this surface, so
    // the count stays at 1 and the agent remains placed.
    ASSERT_TRUE(map->BuildNavMesh({Slab(-10, 10, -5, 5), Slab(10, 20, -5, 5)}));
    EXPECT_EQ(world.GetSystem<NavigationSystem>().meshCount(), 1);
    EXPECT_TRUE(agent->isOnNavMesh());
    // x = 18 lay beyond the first mesh, which ended at 10; the two slabs now meet at that edge and
    // form one walkable area.
    EXPECT_TRUE(agent->SetDestination({18, 0, 0})) << "the new part is reachable";
    // Allows for up to 26 m of walking, from x = -8 to 18.
    RunSeconds(world, 10);
    EXPECT_LT(Horizontal(agent->transform()->position(), {18, 0, 0}), 0.3f);
}

// Geometry too large for one tile, or not numbers at all, is refused with a clear line; a long strip
// whose cell count used to overflow to a negative size once slipped past the guard.
TEST(NavMeshSurface, HugeOrNonFiniteGeometryIsRefusedWithAReason) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float length;
        float width;
        // A null reason marks the case that must build.
        const char* reason;
    };
    const Case cases[] = {
        {"a strip 1e9 m long overflows an int grid side", 1e9f, 5, "too large for one tile"},
        {"a square 1e6 m wide has too many cells", 1e6f, 1e6f, "too large for one tile"},
        {"a side past Recast's span coordinates", 7000, 2, "too large for one tile"},
        {"an infinite extent", inf, 5, "not a finite number"},
        {"a 40 m floor builds", 40, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        LogCapture log;
        // Halving keeps the quad centred on the origin: 40 gives corners at -20 and 20, while
        // infinity stays infinite and reaches the builder as such.
        const float x = c.length / 2, z = c.width / 2;
        auto source = NavMeshBuildSource::Triangles({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}},
                                                    {0, 1, 2, 0, 2, 3});
        NavMeshSurface* surface = MakeMap("Floor", {}, false);
        EXPECT_EQ(surface->BuildNavMesh({source}), c.reason == nullptr);
        if (c.reason) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 1);
        }
    }
}
