#include "powers/black_hole.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "player/button_action.h"
#include "support/power_level.h"

using Quovar::BlackHole;
using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;
using testing_support::RobotDef;

namespace {

// The shipped black hole (reach 6, blast 25) among robots that stand still: the character's jump into
// the first step is long, so nobody wakes and walks during the test. Step 1's robots stand beside step
// 0's, within reach, but belong to a step that is not the current one.
class BlackHoleTest : public testing_support::PowerLevelFixture {
protected:
    void Build(std::vector<RobotDef> step0, std::vector<RobotDef> step1, std::vector<RobotDef> strays = {}) {
        LevelDef level;
        level.steps = {{step0}, {step1}};
        level.strays = strays;
        BuildPowerLevel(level, TypeRemoteButton::Three);
    }
    // A black hole as an exploding robot leaves it, at `at` under the map; it starts on the next frame.
    // Null when the prefab does not load.
    BlackHole* Spawn(engine::Vector3 at) {
        auto pref = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/BlackHole");
        if (!pref) return nullptr;
        engine::GameObject* hole =
            engine::Instantiate(pref, at, engine::Quaternion::identity(), map()->transform());
        return hole->GetComponent<BlackHole>();
    }
    BlackHole* Hole() const { return UnderMap<BlackHole>(); }
    // Runs `seconds` of game time in frames of 1 / fps.
    void Run(float seconds, int fps) { Frames(int(seconds * float(fps) + 0.5f), 1.0 / fps); }
    // Out of the agent's hands and afloat, so nothing but the black hole moves it.
    static void Float(Enemy* e, float mass, float lift) {
        e->agent()->SetEnabled(false);
        e->rb()->SetUseGravity(false);
        e->rb()->SetMass(mass);
        e->transform()->SetPosition(e->transform()->position() + engine::Vector3{0, lift, 0});
    }
    // A second collider inside the first (same centre, so the centre of mass stays put): the query
    // lists the robot twice.
    static void SecondCollider(Enemy* e) {
        auto* sphere = e->gameObject()->AddComponent<engine::SphereCollider>();
        sphere->SetCenter({0, 0.75f, 0});
        sphere->SetRadius(0.3f);
    }
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
};

TEST_F(BlackHoleTest, OnlyTheCurrentStepIsPulledButEveryCaughtRobotIsBlasted) {
    Build({{"Near", {3, 0, 12}}, {"Far", {0, 0, 20}}}, {{"Later", {-3, 0, 12}}}, {{"Stray", {0, 0, 9}}});
    const engine::Vector3 centre{0, 0.8f, 12};
    ASSERT_NE(Spawn(centre), nullptr);
    Frames(1);
    // Caught at once, whatever the step; out of reach, left walking.
    for (const char* caught : {"Near", "Later", "Stray"})
        EXPECT_FALSE(Robot(caught)->rb()->isKinematic()) << caught;
    EXPECT_TRUE(Robot("Far")->rb()->isKinematic());
    std::map<std::string, engine::Vector3> start;
    for (const char* r : {"Near", "Later", "Stray"})
        start[r] = Robot(r)->transform()->position();

    Seconds(1.0f);
    const float before = Flat(start["Near"] - centre).magnitude();
    EXPECT_LT(Flat(Robot("Near")->transform()->position() - centre).magnitude(), before - 1.0f);
    for (const char* unpulled : {"Later", "Stray"})
        EXPECT_LT((Robot(unpulled)->transform()->position() - start[unpulled]).magnitude(), 0.05f)
            << unpulled;

    Seconds(2.5f);  // 3.5 s: the blast; a frame later its impulses have moved the bodies
    Frames(2);
    EXPECT_EQ(Hole(), nullptr);
    for (const char* blown : {"Near", "Later", "Stray"}) {
        SCOPED_TRACE(blown);
        ASSERT_NE(Robot(blown), nullptr);
        EXPECT_FALSE(Robot(blown)->rb()->isKinematic());
        EXPECT_GT(Robot(blown)->rb()->velocity().y, 1.0f);
    }
    EXPECT_LT(Robot("Later")->rb()->velocity().x, -1.0f);  // away from the centre
    EXPECT_LT(Robot("Stray")->rb()->velocity().z, -1.0f);
    EXPECT_TRUE(Robot("Far")->rb()->isKinematic());
}

TEST_F(BlackHoleTest, ARobotWithTwoCollidersIsBlastedTwice) {
    // Mirror images about the centre, in a step that is not pulled.
    Build({{"Anchor", {0, 0, 20}}}, {{"Single", {3, 0, 12}}, {"Double", {-3, 0, 12}}});
    SecondCollider(Robot("Double"));
    ASSERT_NE(Spawn({0, 0.8f, 12}), nullptr);
    Seconds(3.5f);
    Frames(2);
    const engine::Vector3 single = Robot("Single")->rb()->velocity();
    const engine::Vector3 twice = Robot("Double")->rb()->velocity();
    EXPECT_GT(single.x, 1.0f);
    EXPECT_NEAR(-twice.x, 2 * single.x, 0.05f * single.x);
    EXPECT_GT(twice.y, single.y + 1.0f);
}

// The blast's figures on the robots' motion: a caught robot whose centre of mass is d from the centre
// has its velocity changed by _force x (1 - d / _radius) / mass, directed from the centre lowered by 1
// unit (the upward modifier) to its centre of mass. The robots belong to a step that is not pulled, so
// they stand still until the blast; near and far, level with the centre and below it, to pin the lift.
TEST_F(BlackHoleTest, TheBlastThrowsEachCaughtRobotByItsForceTimesItsNearnessAndLiftsIt) {
    Build({{"Anchor", {0, 0, 28}}}, {{"Near", {2, 0, 12}}, {"Behind", {0, 0, 16}}, {"Side", {-4.5f, 0, 12}}});
    const engine::Vector3 centre{0, 0.8f, 12};
    BlackHole* hole = Spawn(centre);
    ASSERT_NE(hole, nullptr);
    const float force = hole->_force, radius = hole->_radius;
    Seconds(3.3f);
    ASSERT_EQ(Hole(), hole);
    struct Blown {
        const char* name;
        engine::Vector3 expected;  // velocity change
    };
    std::vector<Blown> blown;
    for (const char* name : {"Near", "Behind", "Side"}) {
        engine::Rigidbody* rb = Robot(name)->rb();
        const engine::Vector3 at = rb->worldCenterOfMass();
        const float d = engine::Vector3::Distance(at, centre);
        ASSERT_LT(d, radius) << name;
        const engine::Vector3 away = (at - (centre - engine::Vector3::up() * 1.0f)).normalized();
        blown.push_back({name, away * (force * (1 - d / radius) / rb->mass())});
    }
    while (Hole())
        Frames(1);
    Frames(1);  // the impulses apply at the next physics step
    for (const Blown& b : blown) {
        SCOPED_TRACE(b.name);
        const engine::Vector3 v = Robot(b.name)->rb()->velocity();
        EXPECT_LT((v - b.expected).magnitude(), 0.08f * b.expected.magnitude() + 0.25f)
            << "v " << v.x << " " << v.y << " " << v.z << ", expected " << b.expected.x << " " << b.expected.y
            << " " << b.expected.z;
    }
}

// The pull adds a force scaled by each frame's duration: over the 3 s the impulse per caught entry
// is 500 x 3 x the physics step (plus at most one frame's share), whatever the frame rate. Robots
// float in line with the centre, so they move straight at it and their momentum is the total pull.
class BlackHolePullRateTest : public BlackHoleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlackHolePullRateTest, TheTotalPullPerEntryDoesNotDependOnTheFrameRate) {
    const int fps = GetParam();
    Build({{"Single", {5.8f, 0, 12}}, {"Double", {-5.8f, 0, 12}}}, {{"Anchor", {0, 0, 28}}});
    Float(Robot("Single"), 10, 1);
    Float(Robot("Double"), 20, 1);
    SecondCollider(Robot("Double"));
    ASSERT_NE(Spawn({0, 1, 12}), nullptr);
    Run(3.1f, fps);  // the pull is over (the last pass applied), the blast still to come
    ASSERT_NE(Hole(), nullptr);
    const float step = engine::Time::fixedDeltaTime();
    const float least = 500 * 3 * step, most = 500 * (3 + 1.0f / float(fps)) * step;
    const engine::Vector3 single = Robot("Single")->rb()->velocity() * 10;
    const engine::Vector3 doubled = Robot("Double")->rb()->velocity() * 20;
    EXPECT_LT(single.x, 0);  // towards the centre
    EXPECT_GE(single.magnitude(), least * 0.999f);
    EXPECT_LE(single.magnitude(), most * 1.001f);
    EXPECT_GE(doubled.magnitude(), 2 * least * 0.999f);
    EXPECT_LE(doubled.magnitude(), 2 * most * 1.001f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, BlackHolePullRateTest, ::testing::Values(30, 120));

TEST_F(BlackHoleTest, WithNothingInReachTheWholeSequenceStillRuns) {
    Build({{"Far", {0, 0, 20}}}, {});
    BlackHole* hole = Spawn({0, 0.8f, 5});
    ASSERT_NE(hole, nullptr);
    engine::Trace::Clear();
    Frames(1);  // comes alive
    Seconds(2.95f);
    EXPECT_EQ(hole->transform()->childCount(), 1);
    EXPECT_EQ(MapChildren("BlackHoleBurst").size(), 0u);
    Seconds(0.1f);  // 3 s: the body goes in a burst
    EXPECT_EQ(hole->transform()->childCount(), 0);
    EXPECT_EQ(MapChildren("BlackHoleBurst").size(), 1u);
    EXPECT_EQ(SoundCount("Punch", 1, 3), 0);
    Seconds(0.4f);
    EXPECT_EQ(Hole(), hole);
    Seconds(0.1f);  // 3.5 s: the blast, with nobody to blast
    EXPECT_EQ(SoundCount("Punch", 1, 3), 1);
    EXPECT_EQ(MapChildren("BlackHoleBurst").size(), 2u);
    EXPECT_EQ(Hole(), nullptr);
    EXPECT_TRUE(Robot("Far")->rb()->isKinematic());
}

TEST_F(BlackHoleTest, ThreeMakesARobotOfTheFightExplodeAndNothingElse) {
    Build({{"Target", {0, 0, 12}}, {"Ally", {0, 0, 20}}}, {}, {{"Stray", {-3, 0, 14}, R"("isAlly": true)"}});
    Robot("Ally")->StateAlly();
    for (const char* robot : {(const char*)nullptr, "Stray"}) {
        SCOPED_TRACE(robot ? robot : "no target");
        EXPECT_FALSE(Press(robot));
        EXPECT_EQ(SoundCount("CreateHole"), 0);
    }
    Seconds(2.2f);
    EXPECT_EQ(Hole(), nullptr);
    EXPECT_EQ(Robot("Stray")->transform()->localScale(), engine::Vector3::one());

    Enemy* target = Robot("Target");
    const engine::Vector3 spot = target->_spotBlackHole->position();
    EXPECT_TRUE(Press("Target"));
    EXPECT_EQ(SoundCount("CreateHole"), 1);
    Seconds(1.95f);
    EXPECT_EQ(Hole(), nullptr);
    Seconds(0.1f);
    ASSERT_NE(Hole(), nullptr);
    EXPECT_LT((Hole()->transform()->position() - spot).magnitude(), 0.05f);
    Seconds(1.0f);
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_EQ(Hole()->transform()->localScale(), engine::Vector3::one());

    EXPECT_TRUE(Press("Ally"));  // an ally explodes all the same
    EXPECT_EQ(SoundCount("CreateHole"), 1);
}

}  // namespace
