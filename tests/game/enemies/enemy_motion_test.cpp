/*
 * Checks how robots choose a target, walk, strike, roam, change speed and die, and what each of
 * these does to the step and the level. A blow has two halves: aiming starts the attack when the
 * target is within reach, and the attack clip later calls the damage, which looks at the robot's
 * state and target again at that moment. Some tests let the game run this through, others call the
 * halves directly to fix the order. Robots wait about 2 s after play starts, so many tests first
 * run a little over that.
 */
#include "enemies/boss.h"
#include "enemies/sound_enemy.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/world/world.h"
#include "support/robot_level.h"

using Quovar::Enemy;
using States = Quovar::Game::States;
using testing_support::LevelDef;

namespace {

class EnemyMotionTest : public testing_support::RobotLevelFixture {
protected:
    // A bare object with only a position, enough to be aimed at, so the distance to the target is
    // exactly what the test sets.
    engine::Transform* Marker(engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Marker");
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // Gives the index of the step whose list holds the robot, or -1. Entries are tested first
    // because a list can keep an empty one for a robot that was destroyed outside play.
    int StepOf(const std::string& name) {
        for (size_t i = 0; i < map()->steps.size(); ++i)
            for (auto& e : map()->steps[i]->enemies)
                if (e && e->name() == name) return int(i);
        return -1;
    }
};

TEST_F(EnemyMotionTest, AnAttackStartsStrictlyWithinReachAndOnlyWithTheAgentOn) {
    LevelDef level;
    level.steps = {{{{"Near", {-4, 0, 12}}, {"AtReach", {4, 0, 12}}, {"Pushed", {0, 0, 16}}}}};
    BuildLevel(level);
    struct Row {
        const char* robot;
        // Reach is 4 units and exclusive: 3.99 attacks and 4.0 does not. Pushed is only 1 unit
        // away but under physics, with its agent off, so distance alone is not enough.
        float distance;
        bool attacks;
    } rows[] = {{"Near", 3.99f, true}, {"AtReach", 4.0f, false}, {"Pushed", 1.0f, false}};
    Robot("Pushed")->EnableRb(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.robot);
        Enemy* e = Robot(r.robot);
        engine::Transform* target = Marker(e->transform()->position() + engine::Vector3{r.distance, 0, 0});
        e->Targeting(target);
        EXPECT_EQ(e->isAttacking(), r.attacks);
        EXPECT_EQ(e->animator()->IsTriggerSet("Attack"), r.attacks);
        // AtReach takes the target without attacking it; Pushed does not even take it.
        EXPECT_EQ(e->target() == target, e->agent()->enabled());  // an agent off leaves the target alone
    }
}

TEST_F(EnemyMotionTest, AHostileRobotWalksUpAndItsBlowLosesTheLevel) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 6}}}}};
    BuildLevel(level);
    Enemy* a = Robot("A");
    Play();
    Seconds(1.9f);
    EXPECT_FALSE(a->activated());  // still in the air: the robots wait for the landing
    float before = a->transform()->position().z;
    // 1.9 + 0.5 = 2.4 s after the start, past the landing, so the robot has begun to walk towards
    // smaller z.
    Seconds(0.5f);
    EXPECT_TRUE(a->activated());
    EXPECT_LT(a->transform()->position().z, before);
    engine::Trace::Clear();
    for (int i = 0; i < 300 && game->state() == States::Playing; ++i)
        Frames(1);
    EXPECT_EQ(game->state(), States::Lose);
    // Exactly one heavy haptic: the blow that loses the level is felt once.
    EXPECT_EQ(engine::Trace::Values("haptic", "strength"), std::vector<engine::Json>{"heavy"});
}

TEST_F(EnemyMotionTest, TheBlowIsDecidedWhenItLands) {
    LevelDef level;
    // Far stands too far away to strike during the test and keeps a foe in the step when the other
    // two drop out, so the step does not end.
    level.steps = {{{{"Off", {-1, 0, 3}}, {"Stunned", {1, 0, 3}}, {"Far", {0, 0, 14}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.0f);
    Enemy* off = Robot("Off");
    // Waits for the gap between the two halves of the blow: the attack has started, but the clip
    // has not yet called the damage. Changing the states any later would miss the point of the
    // test.
    Enemy* stunned = Robot("Stunned");
    for (int i = 0; i < 30 && !(off->isAttacking() && stunned->isAttacking()); ++i)
        Frames(1);
    ASSERT_TRUE(off->isAttacking());
    ASSERT_TRUE(stunned->isAttacking());
    off->StateOff();
    stunned->StateStun();  // its target is still the character: the blow hurts nobody
    Seconds(1);
    EXPECT_EQ(game->state(), States::Playing);
    // A blow that hurts nobody still ends the attack, otherwise the robot could never start
    // another.
    EXPECT_FALSE(stunned->isAttacking());
}

TEST_F(EnemyMotionTest, AlliesStrikeRobotsOfTheirStepDownHitPointByHitPoint) {
    LevelDef level;
    level.steps = {{{{"Victim", {0, 0, 14}, R"("hp": 3)"},
                     {"Keeper", {4, 0, 14}},
                     {"Ally1", {-4, 0, 14}},
                     {"Ally2", {-6, 0, 14}}}}};
    BuildLevel(level);
    Play();
    // The robots still wait for the landing at 0.1 s, so no hostile one has started walking.
    Seconds(0.1f);
    Enemy* victim = Robot("Victim");
    Enemy* ally1 = Robot("Ally1");
    Enemy* ally2 = Robot("Ally2");
    ally1->StateAlly();
    ally2->StateAlly();
    // The blows as the attack clips fire them, each ally aimed at the victim (none is within reach).
    ally1->Targeting(victim->transform());
    ally2->Targeting(victim->transform());
    engine::Trace::Clear();
    ally1->Damage();
    Frames(2);  // past the sound throttle
    ally2->Damage();
    Frames(2);
    // Each blow takes one hit point, whoever strikes: 3 - 2 = 1, and the third blow brings it to
    // 0.
    EXPECT_EQ(victim->hp, 1);
    ally1->Damage();
    EXPECT_EQ(victim->hp, 0);
    // The killing blow clears the striker's own aim at once. The other ally still aims at the
    // victim until its next blow.
    EXPECT_EQ(ally1->target(), nullptr);
    EXPECT_FALSE(ally1->isAttacking());
    std::vector<std::string> sounds = Sounds();
    // Three punches and one death: the killing blow sounds its punch before the death.
    ASSERT_EQ(sounds.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sounds[size_t(i)].rfind("Punch", 0), 0u) << sounds[size_t(i)];
    EXPECT_EQ(sounds[3].rfind("DeathRobot", 0), 0u);
    Frames(1);
    EXPECT_EQ(Robot("Victim"), nullptr);
    EXPECT_EQ(StepOf("Victim"), -1);
    // The other ally's next blow finds no target: no damage, and it may attack again.
    engine::Trace::Clear();
    ally2->Damage();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(ally2->isAttacking());
    EXPECT_EQ(map()->actualStep, 0);  // Keeper still holds the step
}

TEST_F(EnemyMotionTest, AnAllyWithNobodyLeftRoamsForGoodOnANormalLevel) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 10}}}}, {{{"B", {0, 0, 30}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Enemy* a = Robot("A");
    // B in the next step is no target for A, which looks for foes in its own step only, so it
    // roams instead.
    a->StateAlly();  // the step's last foe: the step ends and its list is empty for A
    Frames(1);
    EXPECT_TRUE(a->stopped());
    EXPECT_TRUE(a->IsInvoking("Roaming"));
}

TEST_F(EnemyMotionTest, OnABossLevelAnAllyWithNobodyLeftStrikesTheBoss) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 11}}}}};
    level.mapFields = R"("powerLimit": 3, "boss": {"ref": "Boss"})";
    // The boss stands 4 units from A's starting place, so A may have to close in before it can
    // strike.
    level.extraChildren = R"({"name": "Boss", "transform": {"position": [0, 0, 7]},
        "components": [{"type": "Boss", "hp": 10}, {"type": "Rigidbody", "isKinematic": true},
                       {"type": "BoxCollider", "center": [0, 1, 0], "size": [1.5, 2, 1]}]})";
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Enemy* a = Robot("A");
    a->StateAlly();
    EXPECT_EQ(map()->actualStep, 0);  // a boss level's steps never end by themselves
    Frames(1);
    EXPECT_EQ(a->target(), map()->boss->transform());
    // Time enough to walk up and for the clip's blow to land. A normal level would have left A
    // stopped and roaming here.
    Seconds(4);
    EXPECT_LT(map()->boss->hp, 10);
    EXPECT_FALSE(a->stopped());
}

TEST_F(EnemyMotionTest, SpeedChangesAddUpAndKeepTheirFloors) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}};
    BuildLevel(level);
    Enemy* a = Robot("A");
    // The rows build on each other and must stay in this order. From speeds 2 and 1 the first
    // gives 3 and 1.25, the second takes 0.25 off both, and the third would go far below zero but
    // stops at the floors 0.25 and 0.15.
    struct Row {
        float speed, anim, wantSpeed, wantAnim;
    } rows[] = {{1, 0.25f, 3, 1.25f}, {-0.25f, -0.25f, 2.75f, 1}, {-10, -10, 0.25f, 0.15f}};
    for (const Row& r : rows) {
        a->ChangeSpeed(r.speed, r.anim);
        EXPECT_FLOAT_EQ(a->agent()->speed, r.wantSpeed);
        EXPECT_FLOAT_EQ(a->animator()->speed, r.wantAnim);
    }
    a->StateDanger();  // a state sets absolute speeds again
    EXPECT_FLOAT_EQ(a->agent()->speed, 4);
}

TEST_F(EnemyMotionTest, ARobotBelowTheArenaIsDestroyedAndTheStepUpdated) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}, {{{"B", {0, 0, 30}}}}};
    BuildLevel(level);
    Play();
    Seconds(2.1f);
    Enemy* a = Robot("A");
    a->DisableAll(true);  // held in place, so the height is the test's
    // The limit lies between -3.9 and -4.1: the robot survives two frames at the first height and
    // is gone one frame after the second.
    a->transform()->SetPosition({0, -3.9f, 12});
    Frames(2);
    ASSERT_NE(Robot("A"), nullptr);
    a->transform()->SetPosition({0, -4.1f, 12});
    Frames(1);
    EXPECT_EQ(Robot("A"), nullptr);
    EXPECT_EQ(map()->actualStep, 1);  // it was the last foe of the current step
}

TEST_F(EnemyMotionTest, ADestructionDuringPlayClearsTheAimLeavesAPuffAndLeavesTheStep) {
    LevelDef level;
    const std::string puff = R"("fxPuff": {"asset": "Prefabs/Faces/Face3"})";
    level.steps = {{{{"A", {-2, 0, 12}, puff}, {"B", {2, 0, 12}, puff}}}};
    BuildLevel(level);
    Enemy* a = Robot("A");
    a->DestroyEnemy();  // at home: nothing but the destruction
    Frames(1);
    // Outside play the robot leaves neither a puff nor its step's list, which still counts two
    // entries.
    EXPECT_EQ(map()->steps[0]->enemies.size(), 2u);
    EXPECT_EQ(MapChildren("Face3").size(), 0u);  // puffs, made from the stand-in template

    Play();
    Seconds(2.1f);
    Enemy* b = Robot("B");
    engine::Vector3 at = b->transform()->position();
    // Aimed at B first, so that the null target below proves the destruction cleared it.
    player->SetTarget(b);
    b->DestroyEnemy();
    Frames(1);
    EXPECT_EQ(player->target(), nullptr);
    std::vector<engine::GameObject*> puffs = MapChildren("Face3");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_LT((puffs[0]->transform()->position() - at).magnitude(), 0.1f);  // where it stood at the end
    // The dead A was never removed (it went outside play); B removed itself and ended the step.
    EXPECT_EQ(map()->actualStep, 1);
}

TEST_F(EnemyMotionTest, FootstepsFadeWithTheDistanceToThePlayer) {
    BuildScene();
    struct Row {
        float distance;
        bool spider;
        // The volumes fit (1 - distance / 100) / 3: a third at 0, 0.6 / 3 = 0.2 at 40, and nothing
        // at 100, where no sound is made at all. The spider's step is 0.3 of that, 0.06 at 40.
        float volume;  // < 0: silent
    } rows[] = {{40, false, 0.2f}, {40, true, 0.06f}, {0, false, 1.0f / 3}, {100, false, -1}};
    for (const Row& r : rows) {
        engine::GameObject* feet = engine::GameObject::Create("Feet");
        feet->transform()->SetPosition(player->transform()->position() + engine::Vector3{0, 0, r.distance});
        auto* steps = feet->AddComponent<Quovar::SoundEnemy>();
        engine::Trace::Clear();
        Frames(1);  // past the throttle of the previous row
        engine::Trace::Clear();
        // Called by name, the way an animation clip reaches its operations.
        ASSERT_TRUE(steps->CallOperation(r.spider ? "SoundFootstepSpider" : "SoundFootstep"));
        const engine::TraceEvent* sound = engine::Trace::Last("sound");
        if (r.volume < 0) {
            EXPECT_EQ(sound, nullptr);
        } else {
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(
                (*sound)["name"].get<std::string>().rfind(r.spider ? "Footstep_Spider" : "Footstep_Wood", 0),
                0u);
            EXPECT_NEAR((*sound)["volume"].get<float>(), r.volume, 1e-5f);
        }
        engine::Destroy(feet);
    }
}

TEST_F(EnemyMotionTest, ANeutralRobotRoamsTheSquareAroundWhereItWasCreated) {
    LevelDef level;
    level.steps = {{{{"A", {0, 0, 12}}}}};
    BuildLevel(level);
    Enemy* a = Robot("A");
    a->StateNeutral();
    EXPECT_TRUE(a->IsInvoking("Roaming"));
    std::vector<engine::Vector3> goals;
    engine::Vector3 last = a->agent()->destination();
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        engine::Vector3 d = a->agent()->destination();
        // A new goal is one that moved more than 0.01 units, as the squared length is compared
        // with 1e-4. Starting from the current destination keeps that one from being counted.
        if ((d - last).sqrMagnitude() > 1e-4f) goals.push_back(d);
        last = d;
    }
    // In 12 s, waits of 5 s leave room for 2 goals and waits of 3 s for 4.
    ASSERT_GE(goals.size(), 2u);  // every 3 to 5 s
    EXPECT_LE(goals.size(), 4u);
    for (engine::Vector3 g : goals) {
        // Each axis is checked alone because the area is a square: a corner is about 5.7 units
        // away and still allowed.
        EXPECT_LE(std::abs(g.x - a->startPos().x), 4.01f);  // the template's _walkRadius is 4
        EXPECT_LE(std::abs(g.z - a->startPos().z), 4.01f);
    }
}

}  // namespace
