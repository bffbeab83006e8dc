#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "support/frame_step.h"

using namespace physics_test;

namespace {

// Records every OnTriggerEnter it hears as "receiver<-other".
std::vector<std::string> g_heard;

class Listener : public engine::Behaviour {
    ENGINE_CLASS(Listener, engine::Behaviour)
    void OnTriggerEnter(engine::Collider& other) override { g_heard.push_back(name() + "<-" + other.name()); }
};

// Destroys whatever enters it, at once deactivating it as game code may.
class Killer : public engine::Behaviour {
    ENGINE_CLASS(Killer, engine::Behaviour)
    void OnTriggerEnter(engine::Collider& other) override {
        GameObject* victim = other.gameObject();
        if (auto* rb = other.attachedRigidbody()) victim = rb->gameObject();
        engine::Destroy(victim);
        victim->SetActive(false);
        ++kills;
    }
    int kills = 0;
};

struct TriggerScene : ::testing::Test {
    engine::World world;
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
    GameObject* robot = GameObject::Create("Robot");
    void SetUp() override {
        g_heard.clear();
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone->AddComponent<Listener>();
        robot->transform()->SetPosition({-5, 1, 0});
        robot->AddComponent<CapsuleCollider>();
        robot->AddComponent<Listener>();
        Body(robot)->SetIsKinematic(true);
    }
    // Walks the robot along x at 3 units per second for `seconds` (while it lives).
    void Walk(float seconds, float direction = 1) {
        engine::Ref<GameObject> alive(robot);
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (alive)
                alive->transform()->Translate(Vector3(direction * 0.05f, 0, 0),
                                              engine::Transform::Space::World);
            world.RunFrame(testing_support::kFrame);
        }
    }
};

}  // namespace

TEST_F(TriggerScene, EnterFiresOncePerEntryOnBothSides) {
    Walk(2.0f);  // in and well inside the zone for many steps
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Zone<-Robot", "Robot<-Zone"}));
    Walk(2.0f);      // out the other side
    Walk(4.0f, -1);  // back through it
    EXPECT_EQ(g_heard.size(), 4u);
}

TEST_F(TriggerScene, LeavingTheWorldEndsTheOverlapAndTwoStaticCollidersNeverReport) {
    Walk(2.0f);
    robot->GetComponent<CapsuleCollider>()->SetEnabled(false);
    world.RunFrame(testing_support::kFrame);
    robot->GetComponent<CapsuleCollider>()->SetEnabled(true);
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(g_heard.size(), 4u) << "re-enabled inside: a new entry";

    g_heard.clear();
    GameObject* crate = Box("Crate", {-5, 0.5f, 0});  // static, moved into the zone
    crate->AddComponent<Listener>();
    world.RunFrame(testing_support::kFrame);
    crate->transform()->SetPosition({0, 0.5f, 0.5f});
    RunFor(world, 0.2f);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(TriggerScene, DynamicBodyFallsThroughATriggerAndReportsIt) {
    Floor();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 0.5f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball);
    RunFor(world, 2.0f);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Zone<-Ball"}));
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f)
        << "no contact with the trigger, rests on the floor";
}

TEST_F(TriggerScene, TriggerOnARigidbodyChildMovesWithItAndTellsTheBodysObject) {
    // A child trigger under a dynamic body is carried along; the body's object hears its events too.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({5, 0.5f, 0});
    GameObject* sensor = Box("Sensor", {5, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, crate->transform());
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    crate->AddComponent<Listener>();
    Rigidbody* rb = Body(crate, 1, false);
    rb->SetVelocity({-5, 0, 0});
    RunFor(world, 1.2f);
    ASSERT_LT(crate->transform()->position().x, 0.5f);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Zone<-Sensor", "Crate<-Zone"}));
}

TEST_F(TriggerScene, DestroyingBodiesDuringTriggerEventsAndFramesIsSafe) {
    auto* killer = zone->AddComponent<Killer>();
    // A dynamic robot with a compound body and pending forces walks in too.
    GameObject* other = Box("Other", {0, 3, 0});
    GameObject* head = Box("OtherHead", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, other->transform());
    Rigidbody* otherBody = Body(other);
    ASSERT_EQ(head->GetComponent<BoxCollider>()->attachedRigidbody(), otherBody);
    otherBody->AddForce({0, 0, 1}, engine::ForceMode::Impulse);
    engine::Ref<GameObject> robotRef(robot), otherRef(other);
    Walk(2.0f);
    // The head never enters: it was deactivated with its body when the body's box entered.
    EXPECT_EQ(killer->kills, 2);
    EXPECT_FALSE(robotRef);
    EXPECT_FALSE(otherRef);

    // A body destroyed in the middle of a frame, and a rigidbody removed from under its colliders.
    GameObject* a = Box("A", {10, 3, 0});
    Body(a);
    GameObject* b = Box("B", {12, 3, 0});
    Rigidbody* bBody = Body(b);
    RunFor(world, 0.1f);
    engine::Destroy(a);
    a->SetActive(false);
    engine::Destroy(bBody);
    world.RunFrame(testing_support::kFrame);
    float y = b->transform()->position().y;
    RunFor(world, 0.5f);
    EXPECT_FLOAT_EQ(b->transform()->position().y, y) << "its collider is static now";
    EXPECT_TRUE(engine::Physics::Raycast({12, 10, 0}, Vector3::down(), 20));
    EXPECT_FALSE(engine::Physics::Raycast({10, 10, 0}, Vector3::down(), 20));
}
