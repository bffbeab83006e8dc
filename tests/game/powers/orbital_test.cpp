#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "player/button_action.h"
#include "powers/orbital_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::OrbitalPower;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped orbital strike (reach 5) among robots that stand still (the character's jump into the
// step is long, so nobody wakes during the test). The target is moved 3 units right before the strike:
// the ally and the foe on the right are then in reach, the foe on the left no longer.
class OrbitalTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Target", {0, 0, 12}},
                         {"Right", {6.5f, 0, 12}},
                         {"Ally", {1, 0, 10}},
                         {"Left", {-3, 0, 12}}}}};
        level.strays = {{"Stray", {2, 0, 14}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Five, &Quovar::Player::prefOrbitalPower,
                        "Prefabs/Powers/Orbital");
        Robot("Ally")->StateAlly();
    }
    OrbitalPower* Orbital() const { return UnderMap<OrbitalPower>(); }
    // Moves the target by hand (its agent would take the write as a warp and walk on).
    void Carry(Enemy* e, engine::Vector3 to) {
        e->agent()->SetEnabled(false);
        e->transform()->SetPosition(to);
    }
};

TEST_F(OrbitalTest, TheBeamFollowsTheTargetAndTheStrikeLandsWhereItIsAfterTwoSeconds) {
    Enemy* target = Robot("Target");
    const engine::Vector3 start = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    OrbitalPower* orbital = Orbital();
    ASSERT_NE(orbital, nullptr);
    EXPECT_EQ(orbital->transform()->position(), start);
    EXPECT_TRUE(orbital->_orbitalStrike->isPlaying());
    EXPECT_FALSE(orbital->_nuke->isPlaying());
    ASSERT_EQ(SoundCount("LaserSatellite"), 1);
    EXPECT_FLOAT_EQ(engine::Trace::Last("sound")->fields["pitch"].get<float>(), 1);

    const engine::Vector3 moved = start + engine::Vector3{3, 0, 0};
    Seconds(1);
    Carry(target, moved);
    Frames(1);
    EXPECT_EQ(orbital->transform()->position(), moved);

    Seconds(0.95f);  // 1.95 s: not yet
    EXPECT_NE(Robot("Target"), nullptr);
    EXPECT_EQ(SoundCount("MeteorExplosion"), 0);
    Seconds(0.1f);
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_FALSE(orbital->_target);
    EXPECT_TRUE(orbital->_nuke->isPlaying());
    EXPECT_EQ(SoundCount("MeteorExplosion"), 1);
    // In reach of where the target was struck: under physics, thrown away from there, whatever side.
    for (const char* blown : {"Right", "Ally"}) {
        SCOPED_TRACE(blown);
        EXPECT_FALSE(Robot(blown)->rb()->isKinematic());
        EXPECT_GT(Robot(blown)->rb()->velocity().y, 0.5f);
    }
    EXPECT_GT(Robot("Right")->rb()->velocity().x, 0.5f);
    EXPECT_LT(Robot("Ally")->rb()->velocity().z, -0.3f);
    // Beside where the target stood at the launch, but out of reach of the strike; and a robot
    // outside the fight, although in reach.
    for (const char* spared : {"Left", "Stray"}) {
        SCOPED_TRACE(spared);
        EXPECT_TRUE(Robot(spared)->rb()->isKinematic());
    }
    // The object stays where it struck.
    Seconds(1);
    EXPECT_EQ(Orbital(), orbital);
    EXPECT_EQ(orbital->transform()->position(), moved);
}

TEST_F(OrbitalTest, ATargetGoneBeforeTheStrikeLeavesTheBeamWhereItWasLastSeen) {
    Enemy* target = Robot("Target");
    ASSERT_TRUE(Press("Target"));
    OrbitalPower* orbital = Orbital();
    ASSERT_NE(orbital, nullptr);
    const engine::Vector3 lastSeen = target->transform()->position() + engine::Vector3{3, 0, 0};
    Carry(target, lastSeen);
    Frames(1);
    engine::Destroy(target->gameObject());
    Seconds(2);
    EXPECT_EQ(orbital->transform()->position(), lastSeen);
    EXPECT_EQ(SoundCount("MeteorExplosion"), 1);
    EXPECT_FALSE(Robot("Right")->rb()->isKinematic());
    EXPECT_TRUE(Robot("Left")->rb()->isKinematic());
}

// Whatever its side or state, the beam locks on the robot it was launched on. (Which robots the
// button acts on: number_buttons_test.cpp.)
TEST_F(OrbitalTest, TheBeamLocksOnAnyRobotOfTheFightItWasLaunchedOn) {
    Robot("Left")->StateOff();
    for (const char* robot : {"Left", "Ally"}) {
        SCOPED_TRACE(robot);
        ASSERT_TRUE(Press(robot));
        ASSERT_NE(Orbital(), nullptr);
        EXPECT_EQ(Orbital()->_target.get(), Robot(robot));
        for (engine::Transform* child : map()->transform()->children())  // one at a time
            if (child->GetComponent<OrbitalPower>()) engine::Destroy(child->gameObject());
        Seconds(0.1f);
    }
}

// The blast's strength: a robot at distance d from where the strike lands has its velocity changed by
// about 30 x (1 - d / reach) / mass, away from a point 1.3 below the centre (so upwards too).
TEST_F(OrbitalTest, TheBlastThrowsEachRobotInReachBy30TimesItsNearness) {
    Enemy* target = Robot("Target");
    ASSERT_TRUE(Press("Target"));
    OrbitalPower* orbital = Orbital();
    ASSERT_NE(orbital, nullptr);
    Carry(target, target->transform()->position() + engine::Vector3{3, 0, 0});
    for (int i = 0; i < 60 * 5 && Robot("Target"); ++i)
        Frames(1);
    ASSERT_EQ(Robot("Target"), nullptr);
    const engine::Vector3 centre = orbital->transform()->position();
    struct Blown {
        const char* name;
        engine::Vector3 at;  // centre of mass at the strike
        engine::Vector3 expected;
    };
    std::vector<Blown> blown;
    for (const char* name : {"Right", "Ally"}) {
        engine::Rigidbody* rb = Robot(name)->rb();
        engine::Vector3 at = rb->worldCenterOfMass();
        float d = engine::Vector3::Distance(at, centre);
        ASSERT_LT(d, orbital->_radius) << name;
        engine::Vector3 away = (at - (centre - engine::Vector3::up() * 1.3f)).normalized();
        blown.push_back({name, at, away * (30 * (1 - d / orbital->_radius) / rb->mass())});
    }
    Frames(2);  // the impulse applies at the next physics step
    for (const Blown& b : blown) {
        SCOPED_TRACE(b.name);
        engine::Vector3 v = Robot(b.name)->rb()->velocity();
        EXPECT_NEAR(v.magnitude(), b.expected.magnitude(), 0.1f * b.expected.magnitude() + 0.3f);
        EXPECT_GT(engine::Vector3::Dot(v.normalized(), b.expected.normalized()), 0.97f);
        EXPECT_GT(v.y, 0.2f * v.magnitude());  // thrown up as well as away
    }
}

}  // namespace
