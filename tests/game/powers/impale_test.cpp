#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "player/button_action.h"
#include "powers/impale_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::ImpalePower;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped impale (reach 5) among robots that stand still (the character's jump into the step is
// long, so nobody wakes during the test).
class ImpaleTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        // Distances from Target against the reach of 5: Near is about 3.2 away and Ally 2.2, both
        // inside; Far is 7 away, outside. Big and Grown stand 12 to either side, so a burst on one
        // of these three leaves the other two alone.
        level.steps = {{{{"Target", {0, 0, 12}},
                         {"Near", {3, 0, 13}},
                         {"Ally", {-2, 0, 11}},
                         {"Far", {0, 0, 19}},
                         {"Big", {-12, 0, 12}},
                         {"Grown", {12, 0, 12}}}}};
        // Only about 2.2 from Target but in no step, so distance cannot be what spares it.
        level.strays = {{"Stray", {1, 0, 10}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Seven, &Quovar::Player::prefImpalePower,
                        "Prefabs/Powers/Impale");
        Robot("Ally")->StateAlly();
    }
    // The newest one: a launch adds its own.
    ImpalePower* Impale() const {
        // Earlier impales are still listed here; the last entry is taken as the latest launch.
        std::vector<ImpalePower*> all = AllUnderMap<ImpalePower>();
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(ImpaleTest, ThePikesFreezeTheTargetAndTheBurstDestroysItAndBlowsTheRobotsInReachAway) {
    Enemy* target = Robot("Target");
    const engine::Vector3 at = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    ImpalePower* impale = Impale();
    ASSERT_NE(impale, nullptr);
    EXPECT_EQ(impale->transform()->position(), at);
    EXPECT_EQ(SoundCount("IceExplosion"), 1);
    EXPECT_TRUE(impale->_fxPike->isPlaying());
    EXPECT_TRUE(Frozen(target));  // at once
    EXPECT_FALSE(impale->_exploElect->isPlaying());

    // The target is intact at 0.05 s and gone by 0.15 s, which places the burst between the two.
    Frames(3);  // 0.05 s
    EXPECT_NE(Robot("Target"), nullptr);
    EXPECT_EQ(Robot("Target")->transform()->position(), at);
    Seconds(0.1f);
    // The robot no longer exists, so the checks below use the saved position and not the old
    // pointer.
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_TRUE(impale->_exploElect->isPlaying());
    // An ally is blown away like a foe, away from the impale and upwards.
    for (const char* blown : {"Near", "Ally"}) {
        SCOPED_TRACE(blown);
        Enemy* e = Robot(blown);
        EXPECT_FALSE(e->rb()->isKinematic());
        EXPECT_GT(e->rb()->velocity().y, 0.5f);
        const engine::Vector3 away = e->transform()->position() - at;
        EXPECT_GT(engine::Vector3::Dot(e->rb()->velocity(), away), 0);
    }
    // Out of reach, and a robot outside the fight although in reach.
    for (const char* spared : {"Far", "Stray"}) {
        SCOPED_TRACE(spared);
        // Still kinematic means the burst did not hand the robot to physics, as it did with Near
        // and Ally.
        EXPECT_TRUE(Robot(spared)->rb()->isKinematic());
        EXPECT_TRUE(Robot(spared)->rb()->useGravity());
    }
    Seconds(1);
    EXPECT_EQ(Impale(), impale);  // it stays (with the map)
}

TEST_F(ImpaleTest, ATargetOutsideTheReachAtTheBurstStaysFrozenForGood) {
    Enemy* target = Robot("Target");
    const engine::Vector3 at = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    // The reach is measured from where the impale is at the burst, not at the press. At z 32 even
    // Far, at z 19, is 13 away, so nobody is caught.
    Impale()->transform()->SetPosition(at + engine::Vector3{0, 0, 20});  // the burst goes off far away
    Seconds(0.2f);
    ASSERT_EQ(Robot("Target"), target);
    EXPECT_TRUE(Impale()->_exploElect->isPlaying());
    EXPECT_TRUE(Robot("Near")->rb()->isKinematic());
    Seconds(3);  // well past the rest rule's 2 s: nothing hands it back
    ASSERT_EQ(Robot("Target"), target);
    EXPECT_TRUE(Frozen(target));
    EXPECT_EQ(target->transform()->position(), at);
}

TEST_F(ImpaleTest, ATargetGoneDuringTheWaitLeavesNoBurst) {
    ASSERT_TRUE(Press("Target"));
    engine::Destroy(Robot("Target")->gameObject());
    // Past the moment of the burst, so an effect that is not playing was called off and is not
    // merely pending. Near, well within reach, would have been pushed.
    Seconds(0.2f);
    EXPECT_FALSE(Impale()->_exploElect->isPlaying());
    EXPECT_EQ(Impale()->_exploElect->transform()->localScale(), engine::Vector3::one());
    EXPECT_TRUE(Robot("Near")->rb()->isKinematic());
}

TEST_F(ImpaleTest, TheBurstIsSizedByTheTargetsModelNotByTheRobot) {
    struct Row {
        const char* robot;
        float modelScale;
        float robotScale;
        float burstScale;
    };
    // The expected size is a multiple of the prefab's own scale, so the test holds whatever scale
    // the prefab has.
    const engine::Vector3 base = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/Impale")
                                     ->GetComponent<ImpalePower>()
                                     ->_exploElect->transform()
                                     ->localScale();
    // Big's doubled model doubles the burst, while Grown's robot scale of 1.5 leaves it at 1;
    // taking the two scales together would give 1.5 there.
    for (Row r : {Row{"Target", 1, 1, 1}, Row{"Big", 2, 1, 2}, Row{"Grown", 1, 1.5f, 1}}) {
        SCOPED_TRACE(r.robot);
        engine::Transform* robot = Robot(r.robot)->transform();
        robot->SetLocalScale(engine::Vector3::one() * r.robotScale);  // what Plus and Minus change
        robot->GetChild(0)->SetLocalScale(engine::Vector3::one() * r.modelScale);
        ASSERT_TRUE(Press(r.robot));
        Seconds(0.15f);
        EXPECT_EQ(Robot(r.robot), nullptr);
        const engine::Vector3 scale = Impale()->_exploElect->transform()->localScale();
        EXPECT_NEAR((scale - base * r.burstScale).magnitude(), 0, 1e-5f);
    }
}

// Whatever its side or state, the robot it was launched on is destroyed by the burst. (Which robots
// the button acts on: number_buttons_test.cpp.)
TEST_F(ImpaleTest, TheBurstDestroysAnyRobotOfTheFightItWasLaunchedOn) {
    Robot("Far")->StateOff();
    for (const char* robot : {"Far", "Ally"}) {
        SCOPED_TRACE(robot);
        ASSERT_TRUE(Press(robot));
        Seconds(0.2f);
        EXPECT_EQ(Robot(robot), nullptr);
    }
}

}  // namespace
