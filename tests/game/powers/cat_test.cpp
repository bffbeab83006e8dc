#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "player/button_action.h"
#include "player/character.h"
#include "powers/cat_power.h"
#include "support/power_level.h"

using Quovar::ButtonAction;
using Quovar::CatPower;
using Quovar::Enemy;
using Quovar::TypeRemoteButton;
using testing_support::LevelDef;

namespace {

// The shipped cat among robots that stand still (the character's jump into the step is long, so
// nobody wakes and walks during the test).
class CatTest : public testing_support::PowerLevelFixture {
protected:
    void SetUp() override {
        LevelDef level;
        level.steps = {{{{"Target", {0, 0, 12}}, {"Other", {4, 0, 14}}}}};
        level.strays = {{"Stray", {-3, 0, 14}, R"("isAlly": true)"}};
        BuildPowerLevel(level, TypeRemoteButton::Four, &Quovar::Player::prefCatProjectil,
                        "Prefabs/Powers/Cat");
    }
    std::vector<CatPower*> Cats() const { return AllUnderMap<CatPower>(); }
    std::vector<engine::GameObject*> Clouds() const { return MapChildren("FightCloud"); }
    engine::Transform* Character() const { return player->character->transform(); }
    // Frames until one of `base` first..last sounds, at most `limit` seconds; the seconds it took, or -1.
    float Until(const std::string& base, int first, int last, float limit) {
        for (int i = 1; i <= int(limit * 60); ++i) {
            Frames(1);
            if (SoundCount(base, first, last) > 0) return float(i) / 60;
        }
        return -1;
    }
};

TEST_F(CatTest, TheCatLeapsFromBesideThePlayerFightsOnTheTargetThenSitsFacingThePlayer) {
    Enemy* target = Robot("Target");
    const engine::Vector3 landing = target->transform()->position();
    const engine::Vector3 eye = Character()->position();
    ASSERT_TRUE(Press("Target"));  // the press animation plays at the throw
    ASSERT_EQ(Cats().size(), 1u);
    CatPower* cat = Cats()[0];
    // 1.5 behind the character and 4.5 to one side.
    const engine::Vector3 offset = cat->transform()->position() - (eye - Character()->forward() * 1.5f);
    const float side = engine::Vector3::Dot(offset, Character()->right());
    EXPECT_NEAR(std::abs(side), 4.5f, 1e-4f);
    EXPECT_NEAR((offset - Character()->right() * side).magnitude(), 0, 1e-4f);
    EXPECT_FALSE(target->rb()->isKinematic());  // handed to physics before the leap

    Frames(1);
    auto* animator = cat->GetComponentInChildren<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_EQ(SoundCount("Cat", 1, 5), 1);
    EXPECT_FLOAT_EQ(engine::Trace::Last("sound")->fields["volume"].get<float>(), 0.5f);
    EXPECT_TRUE(Clouds().empty());

    // The landing, 0.8 s after the press: the fight sound and the cloud, 2 units towards the player.
    const float landed = 1.0f / 60 + Until("FightCartoon", 1, 2, 1);
    EXPECT_NEAR(landed, 0.8f, 0.04f);
    const engine::Vector3 at = cat->transform()->position();
    EXPECT_LT((at - landing).magnitude(), 0.3f);
    ASSERT_EQ(Clouds().size(), 1u);
    engine::ParticleSystem* cloud = Clouds()[0]->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(cloud, nullptr);
    const engine::Vector3 towardsPlayer = (Character()->position() - at).normalized();
    EXPECT_LT((cloud->transform()->position() - (at + towardsPlayer * 2)).magnitude(), 1e-3f);
    EXPECT_TRUE(cloud->isEmitting());

    // The knockout 0.9 s later, sideways along the world x axis although the robot now faces 60
    // degrees off; the spin is about the robot's own forward axis, the same way round as the throw.
    target->transform()->SetRotation(engine::Quaternion::Euler(0, 60, 0));
    EXPECT_EQ(SoundCount("DeathRobot", 1, 12), 0);
    EXPECT_NEAR(Until("DeathRobot", 1, 12, 1.5f), 0.9f, 0.04f);
    Frames(2);
    const engine::Vector3 v = target->rb()->velocity();
    EXPECT_GT(std::abs(v.x), 10.0f);
    EXPECT_NEAR(v.z, 0, 0.5f);
    EXPECT_GT(v.y, 12.0f);
    const float spin = engine::Vector3::Dot(target->rb()->angularVelocity(), target->transform()->forward());
    EXPECT_GT(std::abs(spin), 1.0f);
    EXPECT_EQ(spin > 0, v.x > 0);
    EXPECT_TRUE(animator->IsInState("Sit"));
    const engine::Vector3 toCharacter = (Character()->position() - cat->transform()->position()).normalized();
    EXPECT_GT(engine::Vector3::Dot(cat->transform()->forward(), toCharacter), 0.999f);

    // The cloud stops 0.25 s after the knockout and is removed 1 s after that; the cat stays seated.
    Seconds(0.2f);
    EXPECT_TRUE(cloud->isEmitting());
    Seconds(0.1f);
    ASSERT_EQ(Clouds().size(), 1u);
    EXPECT_FALSE(cloud->isEmitting());
    Seconds(0.9f);
    EXPECT_EQ(Clouds().size(), 1u);
    Seconds(0.1f);
    EXPECT_TRUE(Clouds().empty());
    EXPECT_EQ(Cats().size(), 1u);
}

// The knockout's figures on the robot's motion: an impulse of 12 along the world x axis to one side and
// 18 up, and a spin of 8 about the robot's own forward axis, the same way round. The victim floats,
// heavy, once the cat has landed, so the spin stays below the engine's cap; a twin given a unit torque
// impulse at the same step tells its inertia.
TEST_F(CatTest, TheKnockoutThrowsTheRobotBy12SidewaysAnd18UpAndSpinsItBy8) {
    ASSERT_TRUE(Press("Target"));
    ASSERT_GT(Until("FightCartoon", 1, 2, 1), 0);  // landed
    const float mass = 20;
    Enemy* target = Robot("Target");
    Enemy* twin = Robot("Other");
    twin->EnableRb(true);
    for (Enemy* e : {target, twin}) {
        e->rb()->SetUseGravity(false);
        e->rb()->SetMass(mass);
        e->transform()->SetPosition(e->transform()->position() + engine::Vector3{0, 1, 0});
    }
    ASSERT_GT(Until("DeathRobot", 1, 12, 1.5f), 0);  // the knockout, applied at the next physics step
    const engine::Vector3 forward = target->transform()->forward(),
                          twinForward = twin->transform()->forward();
    twin->rb()->AddTorque(twinForward, engine::ForceMode::Impulse);
    Frames(2);
    const float unitSpin = engine::Vector3::Dot(twin->rb()->angularVelocity(), twinForward);
    ASSERT_GT(unitSpin, 0);
    const engine::Vector3 momentum = target->rb()->velocity() * mass;
    const float side = momentum.x > 0 ? 1.0f : -1.0f;
    struct Figure {
        const char* what;
        float measured, expected;
    };
    const Figure figures[] = {
        {"sideways along world x", momentum.x * side, 12},
        {"up", momentum.y, 18},
        {"along world z", momentum.z, 0},
        {"spin about its forward, in unit spins",
         engine::Vector3::Dot(target->rb()->angularVelocity(), forward) / unitSpin, 8 * side},
    };
    for (const Figure& f : figures)
        EXPECT_NEAR(f.measured, f.expected, 0.4f) << f.what;
}

TEST_F(CatTest, ACatWhoseVictimWentDuringTheLeapStillFightsAndSitsDown) {
    ASSERT_TRUE(Press("Target"));
    Seconds(0.4f);
    engine::Destroy(Robot("Target")->gameObject());
    Seconds(1.5f);  // past the landing (0.8 s) and the knockout (1.7 s)
    EXPECT_EQ(SoundCount("FightCartoon", 1, 2), 1);
    EXPECT_EQ(SoundCount("DeathRobot", 1, 12), 1);
    ASSERT_EQ(Cats().size(), 1u);
    EXPECT_TRUE(Cats()[0]->GetComponentInChildren<engine::Animator>()->IsInState("Sit"));
    ASSERT_EQ(Clouds().size(), 1u);
    Seconds(1.3f);
    EXPECT_TRUE(Clouds().empty());
    EXPECT_NE(Robot("Other"), nullptr);
}

// A victim a tornado starts to swallow during the cat's leap is the tornado's: the knockout leaves it
// in the funnel instead of throwing it out, and the cat sits down all the same.
TEST_F(CatTest, AVictimATornadoIsSwallowingIsLeftToIt) {
    player->prefTornadoPower = engine::Resources::Load<engine::GameObject>("Prefabs/Powers/Tornado");
    ASSERT_TRUE(Press("Target"));
    Seconds(0.4f);
    ASSERT_TRUE(Press("Target", TypeRemoteButton::Six));
    ASSERT_GT(Until("DeathRobot", 1, 12, 2), 0);  // the knockout, at 1.7 s
    Frames(2);
    ASSERT_NE(Robot("Target"), nullptr);  // the tornado takes it at 2.4 s
    EXPECT_LT(std::abs(Robot("Target")->rb()->velocity().x), 1.0f);
    EXPECT_LT(Robot("Target")->rb()->velocity().y, 1.0f);
    EXPECT_TRUE(Cats()[0]->GetComponentInChildren<engine::Animator>()->IsInState("Sit"));
    Seconds(1);
    EXPECT_EQ(Robot("Target"), nullptr);
}

TEST_F(CatTest, TwoQuickPressesThrowTwoCatsEachToWhereTheTargetStoodAtItsPress) {
    Enemy* target = Robot("Target");
    const engine::Vector3 first = target->transform()->position();
    ASSERT_TRUE(Press("Target"));
    Seconds(0.1f);
    const engine::Vector3 second = first + engine::Vector3{2, 0, 0};
    target->transform()->SetPosition(second);  // under physics since the first press: a teleport
    ASSERT_TRUE(Press("Target"));
    ASSERT_EQ(Cats().size(), 2u);
    CatPower* early = Cats()[0];
    CatPower* late = Cats()[1];
    Seconds(0.75f);  // the first has landed, the second not yet
    EXPECT_LT((early->transform()->position() - first).magnitude(), 0.3f);
    EXPECT_EQ(Clouds().size(), 1u);
    Seconds(0.1f);
    EXPECT_LT((late->transform()->position() - second).magnitude(), 0.3f);
    EXPECT_EQ(Clouds().size(), 2u);
    EXPECT_EQ(SoundCount("FightCartoon", 1, 2), 2);
    // Each cloud goes with its own cat's timeline: the first 2.95 s after the first press.
    Seconds(2.05f);
    EXPECT_EQ(Clouds().size(), 1u);
    Seconds(0.15f);
    EXPECT_TRUE(Clouds().empty());
}

}  // namespace
