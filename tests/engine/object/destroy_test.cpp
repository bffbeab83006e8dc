/*
 * Checks when destroyed objects really go, what goes with them, and how Instantiate copies a tree.
 * Destroy only marks its target: handles stay valid and hooks can still run until the end of the
 * frame. The tests therefore hold Refs, run a frame and then look at the Refs, the shared journal
 * or the scene.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "support/frame_step.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using testing_support::Recorder;
using testing_support::TheJournal;

namespace {
// Changes the world from inside its own OnDestroy, while the end-of-frame destruction is under
// way. The raw pointer needs its target to be alive at that moment.
struct Chain : engine::Behaviour {
    ENGINE_CLASS(Chain, engine::Behaviour)
    GameObject* other = nullptr;
    void OnDestroy() override {
        engine::Destroy(other);
        GameObject::Create("Debris");
    }
};

struct Pointer : engine::Behaviour {
    ENGINE_CLASS(Pointer, engine::Behaviour)
    Ref<engine::Transform> target;
    Ref<GameObject> outside;
    int value = 0;
    // Registers the three fields that the Instantiate test expects to find again in the clone.
    static void Describe(engine::ClassBuilder<Pointer>& c) {
        c.Field("target", &Pointer::target);
        c.Field("outside", &Pointer::outside);
        c.Field("value", &Pointer::value);
    }
};
}  // namespace

TEST(Destroy, ChildrenGoWithTheirParentAtEndOfFrame) {
    World world;
    TheJournal().Clear();
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    // Has no Recorder, so its end shows in the handle g and not in the journal.
    GameObject* grandchild = GameObject::Create("G", child->transform());
    Ref<GameObject> c(child), g(grandchild), p(parent);
    world.RunFrame(testing_support::kFrame);
    engine::Destroy(parent);
    engine::Destroy(parent);  // idempotent
    EXPECT_TRUE(p && c && g);
    TheJournal().Clear();
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    // Parent before child, and P once although it was destroyed twice.
    EXPECT_EQ(TheJournal().With("OnDestroy"), (std::vector<std::string>{"P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST(Destroy, ComponentAloneAndDelayedDestroy) {
    World world;
    GameObject* go = GameObject::Create("Holder");
    Ref<Recorder> rec(go->AddComponent<Recorder>());
    world.RunFrame(testing_support::kFrame);
    engine::Destroy(rec.get());
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(rec);
    EXPECT_TRUE(Ref<GameObject>(go));

    Ref<GameObject> later(GameObject::Create("Later"));
    engine::Destroy(later.get(), 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay.
    for (int i = 0; i < 29; ++i)
        world.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(later);
    // The 30th frame reaches 0.5 s give or take rounding; the second one keeps the test from
    // depending on which side it falls.
    world.RunFrame(testing_support::kFrame);
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(later);
}

TEST(Destroy, OnDestroyMayDestroyAndCreateObjects) {
    World world;
    TheJournal().Clear();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    a->AddComponent<Chain>()->other = b;
    Ref<GameObject> bRef(b);
    world.RunFrame(testing_support::kFrame);
    // Only A is destroyed here. B must go in the same frame, so a Destroy made during the
    // destruction pass is not put off to a later frame.
    engine::Destroy(a);
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(bRef);
    // An object created during the pass must survive it.
    EXPECT_NE(world.scene().FindObject("Debris"), nullptr);
}

TEST(Instantiate, ClonesTreeWithFieldsAndRemapsInnerReferences) {
    World world;
    GameObject* proto = GameObject::Create("Proto");
    GameObject* arm = GameObject::Create("Arm", proto->transform());
    arm->transform()->SetLocalPosition({1, 2, 3});
    GameObject* world_thing = GameObject::Create("Elsewhere");
    auto* p = proto->AddComponent<Pointer>();
    p->target = arm->transform();
    p->outside = world_thing;
    p->value = 7;
    // Given a component, Instantiate clones its whole object and returns the matching component of
    // the copy.
    auto* clone = engine::Instantiate(p, engine::Vector3{10, 0, 0}, engine::Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->gameObject(), proto);
    EXPECT_EQ(clone->value, 7);
    // The reference into the tree now points at the cloned arm, while the one to an object outside
    // it stays as it was.
    EXPECT_EQ(clone->target->parent(), clone->transform());
    EXPECT_EQ(clone->outside.get(), world_thing);
    // The clone's root is at x = 10 and the arm keeps its local x of 1, giving 11.
    EXPECT_FLOAT_EQ(clone->target->position().x, 11.0f);
    EXPECT_EQ(clone->gameObject()->name(), "Proto");
}
