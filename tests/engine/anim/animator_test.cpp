#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/content_root.h"
#include "support/frame_step.h"

using engine::Animator;
using engine::GameObject;
using engine::LogLevel;
using engine::World;

namespace {

using testing_support::kFrame;

struct Probe : engine::Behaviour {
    ENGINE_CLASS(Probe, engine::Behaviour)
    std::vector<float> hits, steps;
    void Hit() { hits.push_back(engine::Time::time()); }
    void Step() { steps.push_back(engine::Time::time()); }
    static void Describe(engine::ClassBuilder<Probe>& c) {
        c.Operation("Hit", &Probe::Hit);
        c.Operation("Step", &Probe::Step);
    }
};

// A controller: Idle loops 1 s with "Step" at 0 and "Hit" at 0.5 and swings LegL; "Walk" goes to
// Walk and back; the trigger "Attack" plays a 0.5 s Attack that returns to Idle.
const char* kController = R"({
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0.5, "operation": "Hit"}, {"time": 0, "operation": "Step"}],
     "pose": [{"bone": "LegL", "rotate": [0, 0, 40], "wave": "sine"}]},
    {"name": "Walk", "length": 0.8, "loop": true},
    {"name": "Attack", "length": 0.5}
  ],
  "transitions": [
    {"from": "Any", "to": "Attack", "trigger": "Attack"},
    {"from": "Idle", "to": "Walk", "bool": "Walk"},
    {"from": "Walk", "to": "Idle", "bool": "Walk", "value": false},
    {"from": "Attack", "to": "Idle", "exitTime": 1, "blend": 0}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Write("Test", kController); }
    void Write(const std::string& name, const std::string& text) {
        content_.Write("Controllers/" + name + ".json", text);
    }
    // A robot-like object: an animator, a probe and a leg.
    Animator* Make(const std::string& controller = "Controllers/Test") {
        GameObject* go = GameObject::Create("Bot");
        leg_ = GameObject::Create("LegL", go->transform())->transform();
        auto* a = go->AddComponent<Animator>();
        a->controller = controller;
        probe_ = go->AddComponent<Probe>();
        return a;
    }
    void Run(World& w, double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i)
            w.RunFrame(kFrame);
    }

    testing_support::ContentRoot content_;
    engine::Transform* leg_ = nullptr;
    Probe* probe_ = nullptr;
};

TEST_F(AnimatorTest, EventsFireWhenPlaybackCrossesTheirTimeAlsoAcrossLoops) {
    struct Case {
        float speed;
        size_t hits, steps;  // over 2.1 s: Hit at 0.5 of each loop, Step at 0 of each loop
        float firstHit;
    };
    for (Case c : {Case{1, 2, 3, 0.5f}, Case{2, 4, 5, 0.25f}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.speed);
        World world;
        Animator* a = Make();
        a->speed = c.speed;
        Run(world, 2.1);
        EXPECT_EQ(probe_->hits.size(), c.hits);
        EXPECT_EQ(probe_->steps.size(), c.steps);
        if (!probe_->hits.empty()) {
            // The first advance is in frame 1 (Start runs first), so clip time = game time.
            EXPECT_GE(probe_->hits[0], c.firstHit - 1e-4f);
            EXPECT_LT(probe_->hits[0], c.firstHit + float(kFrame) + 1e-4f);
        }
    }
}

TEST_F(AnimatorTest, EventsReachEveryBehaviourWithTheOperationAndAMissingOneIsReportedOnce) {
    Write("Odd", R"({"states": [{"name": "S", "length": 0.5, "loop": true,
                      "events": [{"time": 0.1, "operation": "Hit"}, {"time": 0.2, "operation": "Nobody"}]}]})");
    World world;
    engine::LogCapture log;
    Animator* a = Make("Controllers/Odd");
    auto* second = a->gameObject()->AddComponent<Probe>();
    second->SetEnabled(false);  // disabled behaviours still hear animation events
    Run(world, 1.2);
    EXPECT_EQ(probe_->hits.size(), 3u);
    EXPECT_EQ(second->hits.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Nobody"), 1);
}

TEST_F(AnimatorTest, TriggerAndBoolTransitions) {
    World world;
    Animator* a = Make();
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->SetBool("Walk", true);
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->SetBool("Walk", false);
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->SetTrigger("Attack");
    EXPECT_TRUE(a->IsTriggerSet("Attack"));
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Attack");
    EXPECT_FALSE(a->IsTriggerSet("Attack"));  // consumed: it does not restart the attack
    Run(world, 0.45);
    EXPECT_EQ(a->currentStateName(), "Attack");
    Run(world, 0.1);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // A trigger stays set until a transition uses it; ResetTrigger withdraws it.
    a->SetTrigger("Attack");
    a->ResetTrigger("Attack");
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorFiresNothingAndResumesWithItsStateAndParameters) {
    World world;
    Animator* a = Make();
    Run(world, 0.3);
    const float before = a->normalizedTime();
    a->SetEnabled(false);
    a->SetBool("Walk", true);  // parameters set meanwhile wait for it
    Run(world, 2.0);
    EXPECT_TRUE(probe_->hits.empty());
    EXPECT_EQ(probe_->steps.size(), 1u);  // the one at 0, before it was disabled
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->normalizedTime(), before);
    EXPECT_TRUE(a->GetBool("Walk"));

    a->SetEnabled(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Walk");

    // Deactivating the object holds it the same way.
    a->SetBool("Walk", false);
    a->gameObject()->SetActive(false);
    Run(world, 1.0);
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->gameObject()->SetActive(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PoseSwingsTheBoneAboutItsRestAndReturnsToRestInAStateWithoutTracks) {
    World world;
    Animator* a = Make();
    leg_->SetLocalEulerAngles({0, 90, 0});
    const engine::Quaternion rest = leg_->localRotation();
    Run(world, 0.25);  // a quarter of the 1 s sine: the full 40 degrees about z, after the rest yaw
    engine::Quaternion expected = rest * engine::Quaternion::Euler(0, 0, 40);
    EXPECT_LT(engine::Quaternion::Angle(leg_->localRotation(), expected), 1.5f);

    a->SetBool("Walk", true);  // Walk moves no bone: the leg blends back to rest in 0.1 s
    Run(world, 0.2);
    EXPECT_LT(engine::Quaternion::Angle(leg_->localRotation(), rest), 0.01f);
}

TEST_F(AnimatorTest, BadContentIsReportedAndLeavesAStillAnimator) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* logged;
        bool usable;
    };
    const Case cases[] = {
        {"Missing", nullptr, "not found", false},
        {"Broken", "{ \"states\": [", "not valid JSON", false},
        {"NoStates", R"({"states": []})", "'states' must be a list", false},
        {"BadTransition",
         R"({"states": [{"name": "A", "loop": true}], "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]})",
         "unknown state 'Nowhere'", true},
        {"BadTrack",
         R"({"states": [{"name": "A", "pose": [{"bone": "LegL", "rotate": [1, 2], "wave": "sine"}]}]})",
         "'rotate' must be [x, y, z]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) Write(c.name, c.text);
        World world;
        engine::LogCapture log;
        Animator* a = Make(std::string("Controllers/") + c.name);
        a->SetBool("Walk", true);  // harmless on any of them
        Run(world, 0.5);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains(std::string(c.name) + ".json"));  // the line names the file
        EXPECT_EQ(a->controllerData() != nullptr, c.usable);
        EXPECT_EQ(a->currentStateName(), c.usable ? "A" : "");
    }
}

}  // namespace
