// The game's controllers as shipped: they load cleanly, carry the parameters and events the game's
// behaviours rely on, and play on a rig with the documented bone names.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameter;
using engine::GameObject;

namespace {

// Checks the shipped controller data against what game code asks for by name. LoadClean fails the
// test on any logged error or warning but still returns the result, so each caller asserts it is
// not null before looking into it. One test looks up parameters and state events in that data; the
// other plays the robot's controller in a world and records when its events arrive.
std::shared_ptr<const AnimatorController> LoadClean(const std::string& path) {
    engine::LogCapture log;
    auto c = engine::LoadAnimatorController(path);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << path;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << path;
    return c;
}

// A parameter of the right name but another type counts as missing.
bool HasParameter(const AnimatorController& c, const std::string& name, AnimatorParameter::Type type) {
    int i = c.FindParameter(name);
    return i >= 0 && c.parameters[size_t(i)].type == type;
}

// An unknown state gives false, as does a state without the event, so a failed check may mean
// either.
bool StateFires(const AnimatorController& c, const std::string& state, const std::string& op) {
    int s = c.FindState(state);
    if (s < 0) return false;
    for (auto& e : c.states[size_t(s)].events)
        if (e.operation == op) return true;
    return false;
}

TEST(Controllers, CarryTheParametersAndEventsTheGameUses) {
    using T = AnimatorParameter::Type;
    auto robot = LoadClean("Controllers/Robot");
    ASSERT_TRUE(robot);
    EXPECT_TRUE(HasParameter(*robot, "Walk", T::Bool));
    for (const char* t : {"Attack", "Off", "Swap", "Spawn"})
        EXPECT_TRUE(HasParameter(*robot, t, T::Trigger)) << t;
    EXPECT_TRUE(StateFires(*robot, "Attack", "Damage"));
    EXPECT_TRUE(StateFires(*robot, "Walk", "SoundFootstep"));

    auto boss = LoadClean("Controllers/Boss");
    ASSERT_TRUE(boss);
    EXPECT_TRUE(HasParameter(*boss, "Damage", T::Trigger));
    EXPECT_TRUE(HasParameter(*boss, "Walk", T::Bool));
    EXPECT_TRUE(HasParameter(*boss, "Spawn", T::Trigger));
    EXPECT_TRUE(StateFires(*boss, "Damage", "SoundOpenDoor"));
    EXPECT_TRUE(StateFires(*boss, "Damage", "SoundCloseDoor"));

    auto cat = LoadClean("Controllers/Cat");
    ASSERT_TRUE(cat);
    EXPECT_TRUE(HasParameter(*cat, "Jump", T::Trigger));
    EXPECT_TRUE(HasParameter(*cat, "Sit", T::Trigger));

    auto character = LoadClean("Controllers/Character");
    ASSERT_TRUE(character);
    // Each name here is both a trigger and a state, so one string checks both.
    for (const char* b : {"Swap", "Power", "Plus", "Minus", "Sound", "One", "Two", "Three", "Four", "Five",
                          "Six", "Seven", "Eight", "Nine"}) {
        EXPECT_TRUE(HasParameter(*character, b, T::Trigger)) << b;
        EXPECT_TRUE(StateFires(*character, b, "SoundPushButton")) << b;
    }
}

// Receives the robot's animation events. They find a method by the operation name registered in
// Describe, so these strings must match the ones in the controller data.
struct Fist : engine::Behaviour {
    ENGINE_CLASS(Fist, engine::Behaviour)
    std::vector<float> blows;
    int footsteps = 0;
    void Damage() { blows.push_back(engine::Time::time()); }
    void SoundFootstep() { ++footsteps; }
    static void Describe(engine::ClassBuilder<Fist>& c) {
        c.Operation("Damage", &Fist::Damage);
        c.Operation("SoundFootstep", &Fist::SoundFootstep);
    }
};

TEST(Controllers, RobotWalksAttacksOnceAndWalksOnWithItsBones) {
    engine::World world;
    engine::LogCapture log;
    GameObject* robot = GameObject::Create("Robot");
    GameObject* model = GameObject::Create("Model", robot->transform());
    GameObject* body = GameObject::Create("Body", model->transform());
    for (const char* b : {"Head", "ArmL", "ArmR"})
        GameObject::Create(b, body->transform());
    GameObject* legL = GameObject::Create("LegL", model->transform());
    GameObject::Create("LegR", model->transform());
    auto* a = robot->AddComponent<Animator>();
    a->controller = "Controllers/Robot";
    auto* fist = robot->AddComponent<Fist>();

    a->SetBool("Walk", true);
    for (int i = 0; i < 60; ++i)
        world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_GE(fist->footsteps, 2);
    EXPECT_NE(legL->transform()->localRotation(), engine::Quaternion::identity());  // the legs swing

    // At animation speed 2 (a dangerous robot) the blow lands twice as early: 0.45 s of clip in 0.225 s.
    a->speed = 2;
    // Walk stays set, so the robot is expected back in that state once the attack ends.
    a->SetTrigger("Attack");
    const float pressed = engine::Time::time();
    for (int i = 0; i < 60; ++i)
        world.RunFrame(testing_support::kFrame);
    // Exactly one blow in a second of frames: the transition uses up the trigger, so the attack
    // must not restart.
    ASSERT_EQ(fist->blows.size(), 1u);
    // 0.45 s / 2 = 0.225 s. A blow is stamped with the time of the frame that fires it, and the
    // 0.02 s tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(fist->blows[0] - pressed, 0.225f, 0.02f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    // Playing must log nothing under this tag, in the walking part above as well.
    EXPECT_FALSE(log.Contains("[ANIM]"));
}

}  // namespace
