#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "player/button_action.h"
#include "powers/portal_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::PortalPower;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped portal (reach 5) among robots that stand still: the character's jump into the step is
// long, so nobody wakes and walks during the test.
class PortalTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {
            {{{"Target", {0, 0, 12}}, {"Foe", {3, 0, 13}}, {"Ally", {-2, 0, 11}}, {"Far", {0, 0, 19}}}}};
        level.strays = {{"Stray", {-3, 0, 14}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Eight, &Quovar::Player::prefPortalPower,
                        "Prefabs/Powers/Portal");
        Robot("Ally")->StateAlly();
    }
    PortalPower* Portal() const { return UnderMap<PortalPower>(); }
};

TEST_F(PortalTest, TheTargetSinksWhereItStandsAndTheFoesAroundFlyIntoTheHole) {
    Enemy* target = Robot("Target");
    Enemy* foe = Robot("Foe");
    const engine::Vector3 at = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    PortalPower* portal = Portal();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->transform()->position(), (at + engine::Vector3{0, 0.1f, 0}));
    EXPECT_EQ(SoundCount("Blackhole"), 1);

    Frames(3);  // 0.05 s: still walking
    EXPECT_FALSE(Frozen(target));
    EXPECT_FALSE(Frozen(foe));
    Seconds(0.1f);
    EXPECT_TRUE(Frozen(target));
    EXPECT_TRUE(Frozen(foe));
    // Allies, foes out of reach and robots outside the fight stay as they were.
    for (const char* untouched : {"Ally", "Far", "Stray"}) {
        SCOPED_TRACE(untouched);
        EXPECT_TRUE(Robot(untouched)->rb()->isKinematic());
        EXPECT_TRUE(Robot(untouched)->rb()->useGravity());
    }
    EXPECT_TRUE(Robot("Ally")->agent()->enabled());

    // The target goes straight down and is removed below -4, well within its 1 s sink; the foe flies a
    // high arc to the point 3 below the portal and is destroyed there, 1.5 s after the swallowing.
    const engine::Vector3 hole = portal->transform()->position() - engine::Vector3{0, 3, 0};
    float targetGone = -1, foeGone = -1, highestFoeY = -1e9f;
    engine::Vector3 lastFoe;
    for (int i = 1; i <= 120 && foeGone < 0; ++i) {
        Frames(1);
        const float t = 0.15f + float(i) / 60;  // since the launch
        if (Enemy* e = Robot("Target")) {
            EXPECT_FLOAT_EQ(e->transform()->position().x, at.x);
            EXPECT_FLOAT_EQ(e->transform()->position().z, at.z);
        } else if (targetGone < 0) {
            targetGone = t;
        }
        if (Enemy* e = Robot("Foe")) {
            lastFoe = e->transform()->position();
            highestFoeY = std::max(highestFoeY, lastFoe.y);
        } else {
            foeGone = t;
        }
    }
    EXPECT_GT(targetGone, 0.3f);
    EXPECT_LT(targetGone, 1.1f);
    EXPECT_GT(foeGone, 1.55f);
    EXPECT_LT(foeGone, 1.7f);
    EXPECT_GT(highestFoeY, 3.0f);
    EXPECT_LT((lastFoe - hole).magnitude(), 0.5f);
    // The ally (no longer listed) and the far foe are left.
    ASSERT_EQ(map()->steps[0]->enemies.size(), 1u);
    EXPECT_EQ(map()->steps[0]->enemies[0].get(), Robot("Far"));
    EXPECT_NE(Robot("Ally"), nullptr);

    Seconds(1);  // the portal closes once the flights are over
    EXPECT_EQ(Portal(), nullptr);
}

// The figures of the opening and the sink: "Blackhole" at volume 1 with a drawn pitch; at the
// swallowing the robot's model (first child) is tweened in 0.2 s to the robot's own local height, and
// the robot's world height eases (out-quad) to -5 over 1 s, its body following.
TEST_F(PortalTest, TheOpeningSoundAndTheSinkFollowThePortalsFigures) {
    Enemy* target = Robot("Target");
    engine::Transform* robot = target->transform();
    engine::Transform* model = robot->GetChild(0);
    model->SetLocalPosition({0, 0.3f, 0});
    ASSERT_TRUE(Press("Target"));
    ASSERT_EQ(SoundCount("Blackhole"), 1);
    const engine::TraceEvent* sound = engine::Trace::Last("sound");
    EXPECT_FLOAT_EQ(sound->fields["volume"].get<float>(), 1);
    EXPECT_GE(sound->fields["pitch"].get<float>(), 0.8f);
    EXPECT_LE(sound->fields["pitch"].get<float>(), 1.2f);

    const float y0 = robot->position().y, modelEnd = robot->localPosition().y;  // read at the swallowing
    while (!Frozen(target))  // the swallowing, 0.1 s after the launch: its tweens take a first step
        Frames(1);
    const engine::Ref<Enemy> sinking(target);
    auto outQuad = [](float u) { return 1 - (1 - u) * (1 - u); };
    for (int frame = 1; frame <= 30 && sinking; ++frame) {  // half a second, while it is above -4
        Frames(1);
        const float u = float(frame + 1) / 60;
        SCOPED_TRACE(u);
        EXPECT_NEAR(robot->position().y, y0 + (-5 - y0) * outQuad(u), 0.15f);
        EXPECT_NEAR(target->rb()->worldCenterOfMass().y - robot->position().y, 0.75f, 0.15f);
        if (frame == 5) {
            EXPECT_NEAR(model->localPosition().y, 0.3f + (modelEnd - 0.3f) * outQuad(0.5f), 0.05f);
        }
        if (frame == 11) {
            EXPECT_NEAR(model->localPosition().y, modelEnd, 1e-4f);
        }
    }
}

TEST_F(PortalTest, OnATargetThatIsNoFoeThePortalStillSwallowsTheFoesAroundIt) {
    Enemy* ally = Robot("Ally");
    const engine::Vector3 at = ally->transform()->position();
    ASSERT_TRUE(Press("Ally"));
    Seconds(0.15f);
    EXPECT_FALSE(Frozen(ally));
    EXPECT_TRUE(Frozen(Robot("Target")));  // a foe like any other now: it flies rather than sinks
    Seconds(0.5f);
    EXPECT_GT(Robot("Target")->transform()->position().y, 2.0f);
    EXPECT_EQ(Robot("Ally")->transform()->position(), at);
    Seconds(1.1f);
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_NE(Robot("Ally"), nullptr);
    // The reach is centred on the portal, under the ally: the foe 5.4 units away is left walking.
    EXPECT_FALSE(Frozen(Robot("Foe")));
}

// A robot the portal swallows belongs to it until it is gone. A disco party thrown on the target just
// before the swallowing starts (0.05 s after the portal) gives up at its dance: the hops would hold
// the robot where they began, frozen half under the floor for the rest of the level.
TEST_F(PortalTest, ADiscoPartyOnTheSinkingTargetGivesUpAndTheTargetSinksAway) {
    player->prefDiscoPower = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/Disco");
    const engine::Ref<Enemy> target(Robot("Target"));
    ASSERT_TRUE(Press("Target"));
    Frames(3);
    ASSERT_TRUE(Press("Target", TypeRemoteButton::Nine));  // not swallowed yet: the party is thrown
    Seconds(0.2f);                                         // its dance was due at 0.15 s
    EXPECT_TRUE(MapChildren("Disco").empty());
    ASSERT_TRUE(target);
    EXPECT_NE(target->lastState(), "StateDisco");
    EXPECT_FALSE(target->afroHairCut->activeSelf());
    EXPECT_FALSE(Press("Target", TypeRemoteButton::Nine));  // swallowed now: no target for a party
    Seconds(1);
    EXPECT_FALSE(target);
}

// A foe a tornado is swallowing is left to it: the portal beside it neither freezes it nor flies it.
TEST_F(PortalTest, AFoeATornadoIsSwallowingIsLeftToIt) {
    player->prefTornadoPower = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/Tornado");
    const engine::Ref<Enemy> foe(Robot("Foe"));
    ASSERT_TRUE(Press("Foe", TypeRemoteButton::Six));
    ASSERT_TRUE(Press("Target"));
    Seconds(0.2f);
    EXPECT_TRUE(Frozen(Robot("Target")));
    EXPECT_FALSE(Frozen(foe.get()));
    EXPECT_FALSE(foe->rb()->isKinematic());  // still the tornado's, under physics
    float highest = -1e9f;
    for (int i = 0; i < 120 && foe; ++i) {
        highest = std::max(highest, foe->transform()->position().y);
        Frames(1);
    }
    EXPECT_FALSE(foe);         // gone at the end of the tornado's two seconds
    EXPECT_LT(highest, 2.0f);  // not on the portal's high arc
}

TEST_F(PortalTest, WithNoFoeInReachOnlyTheSoundPlays) {
    Robot("Far")->StateOff();  // a foe no longer
    ASSERT_TRUE(Press("Far"));
    Seconds(0.3f);
    EXPECT_EQ(SoundCount("Blackhole"), 1);
    for (const char* robot : {"Far", "Target", "Foe", "Ally"})
        EXPECT_FALSE(Frozen(Robot(robot))) << robot;
    EXPECT_NE(Portal(), nullptr);
}

TEST_F(PortalTest, WithoutATargetInTheFightNothingHappens) {
    for (const char* robot : {(const char*)nullptr, "Stray"}) {
        SCOPED_TRACE(robot ? robot : "no target");
        EXPECT_FALSE(Press(robot));
        EXPECT_EQ(Portal(), nullptr);
        EXPECT_TRUE(Sounds().empty());
    }
}

}  // namespace
