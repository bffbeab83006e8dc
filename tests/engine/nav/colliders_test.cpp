/*
 * Tests navigation meshes gathered from the colliders under a map, and agents that share an object
 * with physics. Here MakeMap is told not to build; floors are added as BoxColliders, and
 * BuildNavMesh without arguments collects what counts as walkable. The first tests vary one floor
 * or the layer list and watch the result and the log. The last two follow a whole sequence:
 * cloning a map with a robot in it, and passing a robot from its agent to physics and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "nav_scene.h"

using namespace nav_test;
using engine::BoxCollider;
using engine::Rigidbody;
using engine::World;

namespace {

// The centre is a world position, so a floor at y = -0.5 with height 1 has its top at 0.
GameObject* AddFloor(GameObject* map, const char* name, Vector3 centre, Vector3 size) {
    GameObject* floor = GameObject::Create(name, map->transform());
    floor->transform()->SetPosition(centre);
    floor->AddComponent<BoxCollider>()->SetSize(size);
    return floor;
}

// Records in Awake what a map's own objects see of the navigation mesh.
struct AwakeProbe : engine::Behaviour {
    ENGINE_CLASS(AwakeProbe, engine::Behaviour)
    bool meshReady = false;
    bool agentPlaced = false;
    void Awake() override {
        // Finds the surface on the map above the robot. Both flags stay false if the component is
        // missing, so a broken setup fails the test rather than passing it.
        if (auto* s = GetComponentInParent<NavMeshSurface>()) meshReady = s->hasNavMesh();
        if (auto* a = GetComponent<NavMeshAgent>()) agentPlaced = a->isOnNavMesh();
    }
};

}  // namespace

TEST(NavMeshSurface, GathersOnlyStaticSolidCollidersOnWalkableLayers) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(GameObject& floor);
        bool walkable;
    };
    const Case cases[] = {
        {"a plain box on Default", [](GameObject&) {}, true},
        {"on the Walkable layer", [](GameObject& f) { f.SetLayer(3); }, true},
        {"on the Water layer", [](GameObject& f) { f.SetLayer(4); }, false},
        {"a trigger", [](GameObject& f) { f.GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
        {"disabled", [](GameObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"with a kinematic Rigidbody",
         [](GameObject& f) { f.AddComponent<Rigidbody>()->SetIsKinematic(true); }, false},
        {"under an object with a Rigidbody",
         [](GameObject& f) {
             // Puts a body between the map and the floor. The floor itself has no Rigidbody, so
             // the search must look at its parents too.
             GameObject* body = GameObject::Create("Body", f.transform()->parent());
             body->AddComponent<Rigidbody>()->SetIsKinematic(true);
             f.transform()->SetParent(body->transform());
         },
         false},
        {"carrying a NavMeshAgent", [](GameObject& f) { f.AddComponent<NavMeshAgent>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        NavMeshSurface* map = MakeMap("Map", {}, false);
        GameObject* floor = AddFloor(map->gameObject(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
        c.change(*floor);
        // Opened after the change, so that only messages from the build are counted.
        engine::LogCapture log;
        // The floor is the only geometry, so leaving it out makes the whole build fail, with
        // exactly one error naming the map.
        EXPECT_EQ(map->BuildNavMesh(), c.walkable);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "[NAV] Map"), c.walkable ? 0 : 1);
    }
}

TEST(NavMeshSurface, UnknownWalkableLayerIsReportedAndSkipped) {
    World world;
    NavMeshSurface* map = MakeMap("Map", {}, false);
    AddFloor(map->gameObject(), "Floor", {0, -0.5f, 0}, {10, 1, 10});
    // Default still matches the floor, so the unknown name costs one error but not the mesh.
    map->walkableLayers = {"Default", "Lava"};
    engine::LogCapture log;
    EXPECT_TRUE(map->BuildNavMesh());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Lava\""), 1);
}

TEST(NavMeshSurface, InstantiatedMapHasItsMeshBeforeItsAwake) {
    World world;
    NavMeshSurface* original = MakeMap("Map", {}, false);
    GameObject* map = original->gameObject();
    AddFloor(map, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    NavMeshAgent* robot = MakeAgent("Robot", {2, 0, 2}, map->transform());
    robot->gameObject()->AddComponent<AwakeProbe>();

    // The clone is 100 units away, so its mesh must be made from its own colliders at the new
    // place; the original has none to copy.
    GameObject* clone = engine::Instantiate(map, Vector3{100, 0, 0}, engine::Quaternion::identity());
    auto* probe = clone->GetComponentInChildren<AwakeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->meshReady);
    EXPECT_TRUE(probe->agentPlaced);
    EXPECT_TRUE(clone->GetComponent<NavMeshSurface>()->hasNavMesh());
    EXPECT_FALSE(original->hasNavMesh()) << "the original map was never built";

    auto* agent = clone->GetComponentInChildren<NavMeshAgent>();
    // The goal is in world coordinates: the cloned floor spans x from 95 to 105.
    ASSERT_TRUE(agent->SetDestination({98, 0, -3}));
    RunSeconds(world, 3);
    EXPECT_LT(Horizontal(agent->transform()->position(), {98, 0, -3}), 0.3f);
}

// The game's hand-over: a walking robot (kinematic body moved by its agent) is knocked into physics
// with its agent off, lands, and walks again from where it came to rest.
TEST(NavMeshAgent, HandsOverToPhysicsAndBack) {
    World world;
    NavMeshSurface* map = MakeMap("Map", {}, false);
    AddFloor(map->gameObject(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
    ASSERT_TRUE(map->BuildNavMesh());
    // Half of the capsule's height of 1.5 is 0.75, so at this height its lower end just touches
    // the floor.
    NavMeshAgent* agent = MakeAgent("Robot", {-5, 0.75f, 0});
    agent->baseOffset = 0.75f;  // the pivot is the capsule's centre
    GameObject* robot = agent->gameObject();
    auto* body = robot->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* capsule = robot->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.5f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    RunSeconds(world, 1);
    EXPECT_NEAR(robot->transform()->position().y, 0.75f, 0.06f);

    // The agent goes off before the body becomes dynamic, so the two never drive the transform
    // together. The way back below keeps the same rule: kinematic first, then the agent.
    agent->SetEnabled(false);
    body->SetIsKinematic(false);
    // VelocityChange ignores mass, so the body leaves at 3 up and 6 along z. With gravity near 9.8
    // it has risen about 0.9 - 0.44 = 0.46 after 0.3 s, to roughly 1.2.
    body->AddForce({0, 3, 6}, engine::ForceMode::VelocityChange);
    RunSeconds(world, 0.3f);
    EXPECT_GT(robot->transform()->position().y, 1.0f) << "physics, not the agent, moves it now";
    RunSeconds(world, 3);
    Vector3 landed = robot->transform()->position();
    EXPECT_GT(landed.z, 1.0f);

    body->SetIsKinematic(true);
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    // Rejoining the mesh may correct height and tilt but must not shift the robot sideways from
    // where it came to rest.
    EXPECT_LT(Horizontal(robot->transform()->position(), landed), 0.01f);
    EXPECT_NEAR(robot->transform()->position().y, 0.75f, 0.06f) << "standing again";
    EXPECT_NEAR(robot->transform()->up().y, 1.0f, 1e-4f);
    // Set again because disabling the agent dropped its earlier path.
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    RunSeconds(world, 5);
    EXPECT_LT(Horizontal(robot->transform()->position(), {5, 0, 0}), 0.3f);
}
