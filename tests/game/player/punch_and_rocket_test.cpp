// The number buttons One (the punch) and Two (the rockets) on the shipped robot, with its own hit
// spark, rockets and rocket explosion.
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "player/button_action.h"
#include "player/character.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// A robot of the fight straight ahead of the character, a second one beside it, and a stray robot.
// The character's jump into the step is long, so nobody wakes and walks during a test.
class PunchAndRocketTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Target", {0, 0, 12}}, {"Other", {4, 0, 12}}}}};
        level.strays = {{"Stray", {-4, 0, 12}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::One);
    }

    // Aims at `robot` (none: no target) and presses; true when the press completed, that is when the
    // character's press animation was started.
    bool Press(const char* robot, TypeRemoteButton button) {
        bool completed = PowerLevelFixture::Press(robot, button);
        EXPECT_EQ(CharacterAnimator()->IsTriggerSet(Quovar::ToString(button)), completed);
        return completed;
    }
    engine::Animator* CharacterAnimator() const {
        return player->character->GetComponent<engine::Animator>();
    }

    static int Rockets(Enemy* e) {
        int n = 0;
        for (auto& spot : e->_rocketSpot)
            n += spot->childCount();
        return n;
    }
    // Points the aim at the sky, as if the view had moved off the target since the last targeting step.
    void AimAtTheSky() { player->aimStartPos()->SetRotation(engine::Quaternion::Euler(-80, 0, 0)); }
};

TEST_F(PunchAndRocketTest, WithoutATargetOfTheFightNeitherButtonDoesAnything) {
    for (TypeRemoteButton button : {TypeRemoteButton::One, TypeRemoteButton::Two})
        for (const char* robot : {(const char*)nullptr, "Stray"}) {
            SCOPED_TRACE(std::string(Quovar::ToString(button)) + " on " + (robot ? robot : "no target"));
            EXPECT_FALSE(Press(robot, button));
            Frames(30);  // past the rockets' 0.4 s wait
            EXPECT_TRUE(Sounds().empty());
            EXPECT_TRUE(MapChildren("HitSpark").empty());
            Enemy* stray = Robot("Stray");
            EXPECT_TRUE(stray->rb()->isKinematic());
            EXPECT_EQ(Rockets(stray), 0);
        }
}

TEST_F(PunchAndRocketTest, ThePunchSparksWhereTheAimMeetsTheRobotAndPushesIt) {
    Enemy* target = Robot("Target");
    const engine::Vector3 aim = player->aimStartPos()->position();
    const float z = target->transform()->position().z;
    // Straight along the aim, through the robot's body.
    const engine::Vector3 centre = target->GetComponent<engine::Collider>()->bounds().center;
    player->aimStartPos()->SetRotation(engine::Quaternion::LookRotation(centre - aim));
    ASSERT_TRUE(Press("Target", TypeRemoteButton::One));
    EXPECT_FALSE(target->rb()->isKinematic());
    EXPECT_EQ(SoundCount("WhooshWind"), 1);
    std::vector<engine::GameObject*> sparks = MapChildren("HitSpark");
    ASSERT_EQ(sparks.size(), 1u);
    const engine::Vector3 at = sparks[0]->transform()->position();
    // On the near side of the robot's capsule (radius 0.35), on the line of the aim.
    EXPECT_NEAR((centre - at).magnitude(), 0.35f, 0.1f);
    EXPECT_LT((at - aim).magnitude(), (centre - aim).magnitude());
    Seconds(0.3f);
    EXPECT_GT(target->transform()->position().z, z + 1);
}

TEST_F(PunchAndRocketTest, APunchWhoseRayHitsNothingStillPunchesWithTheSparkOnTheRobotsBody) {
    Enemy* target = Robot("Target");
    const engine::Vector3 centre = target->GetComponent<engine::Collider>()->bounds().center;
    const float z = target->transform()->position().z;
    AimAtTheSky();
    ASSERT_TRUE(Press("Target", TypeRemoteButton::One));
    EXPECT_FALSE(target->rb()->isKinematic());
    EXPECT_EQ(SoundCount("WhooshWind"), 1);
    std::vector<engine::GameObject*> sparks = MapChildren("HitSpark");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_LT((sparks[0]->transform()->position() - centre).magnitude(), 1e-4f);
    Seconds(0.3f);
    EXPECT_GT(target->transform()->position().z, z + 1);
}

TEST_F(PunchAndRocketTest, TwoFliesTheRobotOffOnTwoRocketsAndItExplodesOutOfTheLevel) {
    Enemy* target = Robot("Target");
    const float startY = target->transform()->position().y;
    ASSERT_TRUE(Press("Target", TypeRemoteButton::Two));
    EXPECT_EQ(Rockets(target), 2);
    EXPECT_FALSE(target->agent()->enabled());
    Seconds(1.0f);
    ASSERT_NE(Robot("Target"), nullptr);
    EXPECT_GT(target->transform()->position().y, startY + 5);
    EXPECT_TRUE(MapChildren("RocketExplosion").empty());
    // The flight lasts 2 to 4 s after the 0.4 s wait.
    for (int i = 0; i < 60 * 4 && Robot("Target"); ++i)
        Frames(1);
    EXPECT_EQ(Robot("Target"), nullptr);
    EXPECT_EQ(MapChildren("RocketExplosion").size(), 1u);
    EXPECT_EQ(SoundCount("Explosion"), 1);
    // The step no longer lists it; the other robot stays.
    ASSERT_EQ(map()->steps[0]->enemies.size(), 1u);
    EXPECT_EQ(map()->steps[0]->enemies[0].get(), Robot("Other"));
}

}  // namespace
