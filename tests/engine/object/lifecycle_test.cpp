/*
 * Pins down the order and timing of behaviour hooks by comparing journal lines of the form
 * "name.hook". Recorders write those lines, and tests clear the journal after the setup frames so
 * that only the step under test remains. Activation runs Awake and OnEnable at once, Start and the
 * updates wait for a frame, and destruction waits for the end of one.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "support/frame_step.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::World;
using testing_support::Recorder;
using testing_support::TheJournal;

namespace {

using testing_support::kFrame;

// Gives each test a world and an empty journal. The journal is shared and outlives the worlds, so
// without the clearing in SetUp lines from an earlier test, including its teardown, would show up
// in the next.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { TheJournal().Clear(); }
    World world;

    Recorder* Make(const std::string& name, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        return go->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrderOverFrames) {
    Make("A");
    world.RunFrame(kFrame);  // 1/60 s: no fixed step yet
    // The total is now about 0.037 s, which makes one fixed step due; it runs before that frame's
    // Update. Awake and Start do not repeat.
    world.RunFrame(0.02);    // one fixed step due
    auto& j = TheJournal().lines;
    std::vector<std::string> expected = {"A.Awake",      "A.OnEnable",    "A.Start",  "A.Update",
                                         "A.LateUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"};
    EXPECT_EQ(j, expected);
}

TEST_F(LifecycleTest, CreationOrderWithinAPhaseParentsBeforeChildren) {
    Recorder* parent = Make("P");
    // Created before B, so parent-first order and creation order agree on P, C, B.
    Make("C", parent->transform());
    Make("B");
    world.RunFrame(kFrame);
    // With matches part of a line, so "Update" also picks up LateUpdate. All Update calls come
    // before the first LateUpdate.
    EXPECT_EQ(TheJournal().With("Update"),
              (std::vector<std::string>{"P.Update", "C.Update", "B.Update", "P.LateUpdate", "C.LateUpdate",
                                        "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* go = GameObject::Create("Sleeper");
    // Deactivated before the component is added; otherwise the Recorder would join an active
    // object and wake.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    world.RunFrame(kFrame);
    EXPECT_TRUE(TheJournal().lines.empty());
    go->SetActive(true);
    // Read without running a frame: SetActive itself runs both hooks, and Start follows in the
    // next frame.
    EXPECT_EQ(TheJournal().lines, (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    world.RunFrame(kFrame);
    EXPECT_EQ(TheJournal().With("Start").size(), 1u);
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameStartsNextFrameAndGetsNoUpdateThisFrame) {
    GameObject* late = GameObject::Create("Late");
    late->SetActive(false);
    late->AddComponent<Recorder>();
    Recorder* trigger = Make("Trigger");
    world.RunFrame(kFrame);
    // Late wakes while Update is running. LateUpdate is still to come in this frame, yet Late must
    // not get it before its Start.
    trigger->onUpdate = [&](Recorder&) { late->SetActive(true); };
    TheJournal().Clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(TheJournal().With("Late."), (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
    // Keeps the trigger from activating Late again in the frame that is checked next.
    trigger->onUpdate = nullptr;
    TheJournal().Clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(TheJournal().With("Late."),
              (std::vector<std::string>{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateGetsNoUpdateInThatFrame) {
    Recorder* spawner = Make("Spawner");
    world.RunFrame(kFrame);
    spawner->onUpdate = [](Recorder& self) {
        // Clears the callback so that just one Newcomer is made, not another in the following
        // frame.
        self.onUpdate = nullptr;
        GameObject::Create("Newcomer")->AddComponent<Recorder>();
    };
    TheJournal().Clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(TheJournal().With("Newcomer."),
              (std::vector<std::string>{"Newcomer.Awake", "Newcomer.OnEnable"}));
    TheJournal().Clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(TheJournal().With("Newcomer."),
              (std::vector<std::string>{"Newcomer.Start", "Newcomer.Update", "Newcomer.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateKeepsObjectLiveUntilEndOfFrame) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    world.RunFrame(kFrame);
    engine::Ref<GameObject> bRef(b->gameObject());
    // A was created first, so it updates before B. B is already marked when its turn comes and
    // must still get its Update and LateUpdate.
    a->onUpdate = [&](Recorder&) {
        engine::Destroy(b->gameObject());
        EXPECT_TRUE(bRef);  // still live this frame
    };
    TheJournal().Clear();
    world.RunFrame(kFrame);
    EXPECT_FALSE(bRef);
    std::vector<std::string> hooks;
    for (auto& l : TheJournal().With("B."))
        if (l != "B.FixedUpdate") hooks.push_back(l);
    // OnDisable comes before OnDestroy, and both come after the frame's last update.
    EXPECT_EQ(hooks, (std::vector<std::string>{"B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, DisableEnableAndDeactivateRunTheirHooks) {
    Recorder* r = Make("R");
    world.RunFrame(kFrame);
    TheJournal().Clear();
    r->SetEnabled(false);
    r->SetEnabled(false);  // no change, no hook
    // Runs while the component is disabled, and the expected list holds no update from it.
    world.RunFrame(kFrame);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    // Going inactive and back has the same effect as disabling and enabling. Neither repeats Awake
    // or Start, which belong to the first activation.
    EXPECT_EQ(TheJournal().lines,
              (std::vector<std::string>{"R.OnDisable", "R.OnEnable", "R.OnDisable", "R.OnEnable"}));
}

TEST_F(LifecycleTest, QuitReachesEveryBehaviourThenTheSceneIsDestroyed) {
    {
        World local;  // a world of its own so its teardown happens inside the test
        GameObject* go = GameObject::Create("Q");
        go->AddComponent<Recorder>();
        GameObject* off = GameObject::Create("Off");
        off->SetActive(false);
        off->AddComponent<Recorder>();
        local.RunFrame(kFrame);
        // The last statement in the block, so the journal then holds just what the world's
        // teardown writes at the closing brace.
        TheJournal().Clear();
    }
    // Quit reaches both behaviours before anything is destroyed, even the one that never woke. Off
    // gets no OnDisable or OnDestroy, since its Awake and OnEnable never ran.
    EXPECT_EQ(TheJournal().lines, (std::vector<std::string>{"Q.OnApplicationQuit", "Off.OnApplicationQuit",
                                                            "Q.OnDisable", "Q.OnDestroy"}));
}

}  // namespace
