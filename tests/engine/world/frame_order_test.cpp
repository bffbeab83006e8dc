// One frame's order, written once at World::RunFrame (engine/world/world.h): fixed steps, Update,
// routines waiting a frame, due named calls, agents, tweens, animator events, LateUpdate, routines
// waiting for the end of the frame, destructions. Every phase leaves one line per frame here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object/game_object.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"
#include "support/content_root.h"

namespace {

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// Dies at the end of the frame it was made in.
struct Doomed : engine::Behaviour {
    ENGINE_CLASS(Doomed, engine::Behaviour)
    void OnDestroy() override { Lines().push_back("destroy"); }
};

// Hooks every phase. Each line first notes whether the agent has moved since the last line, so the
// navigation pass shows up where it runs.
struct PhaseProbe : engine::Behaviour {
    ENGINE_CLASS(PhaseProbe, engine::Behaviour)

    engine::Ref<engine::NavMeshAgent> agent;
    bool recording = false;

    void Log(const char* phase) {
        if (!recording) return;
        engine::Vector3 at = agent ? agent->transform()->position() : engine::Vector3::zero();
        if (at != _agentAt) Lines().push_back("agent");
        _agentAt = at;
        Lines().push_back(phase);
    }
    void Named() { Log("named"); }
    void AnimEvent() { Log("animator"); }

    void FixedUpdate() override { Log("fixed"); }
    void Update() override {
        Log("update");
        // Made and destroyed here: its destruction is the frame's last pass.
        engine::Destroy(engine::GameObject::Create("Doomed")->AddComponent<Doomed>()->gameObject());
    }
    void LateUpdate() override { Log("late"); }

    static engine::Routine EveryFrame(PhaseProbe* self) {
        for (;;) {
            co_await engine::NextFrame{};
            self->Log("routine");
        }
    }
    static engine::Routine EveryEndOfFrame(PhaseProbe* self) {
        for (;;) {
            co_await engine::EndOfFrame{};
            self->Log("end of frame");
        }
    }

    static void Describe(engine::ClassBuilder<PhaseProbe>& c) {
        c.Operation("Named", &PhaseProbe::Named);
        c.Operation("AnimEvent", &PhaseProbe::AnimEvent);
    }

private:
    engine::Vector3 _agentAt;
};

// A 0.02 s clip that loops with an event in its middle: one event per 0.02 s frame.
const char* kController = R"({
  "parameters": [],
  "states": [{"name": "Tick", "length": 0.02, "loop": true,
              "events": [{"time": 0.01, "operation": "AnimEvent"}]}],
  "transitions": []
})";

TEST(FrameOrder, EveryPhaseRunsOncePerFrameInTheDocumentedOrder) {
    testing_support::ContentRoot content;
    content.Write("Controllers/Tick.json", kController);
    Lines().clear();
    {
        float tweened = 0;  // outlives the world and its tween
        engine::World world;
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        auto* surface = floor->AddComponent<engine::NavMeshSurface>();
        ASSERT_TRUE(
            surface->BuildNavMesh({engine::NavMeshBuildSource::AlignedBox({0, -0.5f, 0}, {40, 1, 40})}));
        engine::GameObject* walker = engine::GameObject::Create("Walker");
        auto* agent = walker->AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.35f;
        ASSERT_TRUE(agent->SetDestination({15, 0, 0}));

        engine::GameObject* go = engine::GameObject::Create("Probe");
        go->AddComponent<engine::Animator>()->controller = "Controllers/Tick";
        auto* probe = go->AddComponent<PhaseProbe>();
        probe->agent = agent;
        world.RunFrame(0.02);  // Start, the agent's path, the first event and first step
        probe->StartCoroutine(PhaseProbe::EveryFrame(probe));
        probe->StartCoroutine(PhaseProbe::EveryEndOfFrame(probe));
        probe->InvokeRepeating("Named", 0.01f, 0.02f);  // due once in each 0.02 s frame
        engine::Tweens::To(
            go, [&] { return tweened; },
            [&](float v) {
                tweened = v;
                probe->Log("tween");
            },
            1, 10);
        probe->recording = true;
        probe->Log("");  // notes where the agent stands now
        Lines().clear();
        world.RunFrame(0.02);  // one fixed step each
        world.RunFrame(0.02);
        probe->recording = false;
    }
    const std::vector<std::string> frame = {"fixed", "update",   "routine", "named",        "agent",
                                            "tween", "animator", "late",    "end of frame", "destroy"};
    std::vector<std::string> twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(Lines(), twoFrames);
}

}  // namespace
