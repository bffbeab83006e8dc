/*
 * Checks how QVBehaviour's shared static slots are filled and emptied, and what its subclasses get
 * from it: delayed callbacks, a destroy hook and the singleton rule. A creation step, run when a
 * behaviour is added to or woken on an active object, searches the scene for missing services. The
 * tests therefore assemble services on inactive objects and choose the moment of the first step.
 * IsInit covers five of them (Game, DataManager, ResourcesManager, Player and Cam), while
 * QVMANAGER is followed separately. Destruction needs a frame to show.
 */
#include "core/cam.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/i_singleton.h"
#include "core/qv_transform_extensions.h"
#include "core/resources_manager.h"
#include "player/player.h"
#include "services/qv_manager.h"
#include "support/game_fixture.h"

using engine::GameObject;
using Quovar::QVBehaviour;

namespace {

class RegistryTest : public testing_support::GameFixture {
protected:
    // Builds inactive roots first so no creation step runs before the whole scene exists.
    GameObject* Root(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        // The caller activates the root once its components are on; that is what starts their
        // creation steps.
        return go;
    }
};

TEST_F(RegistryTest, FirstCreationStepFindsServicesUnderEveryRootIncludingInactiveOnes) {
    GameObject* first = Root("First");
    first->AddComponent<Quovar::Game>();
    first->AddComponent<Quovar::DataManager>();
    first->AddComponent<Quovar::ResourcesManager>();
    first->AddComponent<Quovar::Player>();
    GameObject* second = Root("Second");
    GameObject* hidden = GameObject::Create("Hidden", second->transform());
    hidden->SetActive(false);
    auto* cam = hidden->AddComponent<Quovar::Cam>();
    second->SetActive(true);  // Second stays asleep below: Hidden is inactive
    // Activating Second ran no creation step, because its only behaviour sits on the inactive
    // Hidden.
    EXPECT_FALSE(QVBehaviour::IsInit());

    first->SetActive(true);  // the first creation step fills every slot
    EXPECT_TRUE(QVBehaviour::IsInit());
    EXPECT_EQ(QVBehaviour::CAM.get(), cam);
}

TEST_F(RegistryTest, ADestroyedServiceIsFoundAgainByTheNextCreationStep) {
    GameObject* root = Root("Root");
    // The unary plus turns each captureless lambda into a function pointer. Without it the four
    // have different types and the list would not compile.
    for (auto add : {+[](GameObject* g) { g->AddComponent<Quovar::DataManager>(); },
                     +[](GameObject* g) { g->AddComponent<Quovar::ResourcesManager>(); },
                     +[](GameObject* g) { g->AddComponent<Quovar::Player>(); },
                     +[](GameObject* g) { g->AddComponent<Quovar::Cam>(); }})
        add(root);
    // Game gets an object of its own so that it can be destroyed while the other four services
    // stay.
    GameObject* gameObj = GameObject::Create("Game", root->transform());
    gameObj->AddComponent<Quovar::Game>();
    root->SetActive(true);
    ASSERT_TRUE(QVBehaviour::IsInit());

    engine::Destroy(gameObj);
    Frames(1);
    EXPECT_FALSE(QVBehaviour::IsInit());
    GameObject* again = GameObject::Create("Game2", root->transform());
    // Kept inactive so that Game2 runs no creation step itself: the slot can only be filled by the
    // search that another behaviour starts.
    again->SetActive(false);
    auto* game2 = again->AddComponent<Quovar::Game>();
    GameObject::Create("Any")->AddComponent<QVBehaviour>();  // any creation step re-fills
    EXPECT_TRUE(QVBehaviour::IsInit());
    EXPECT_EQ(QVBehaviour::GAME.get(), game2);
}

// Also once the five scene services are all registered, when the rest of the fill is skipped.
TEST_F(RegistryTest, QvManagerSlotFollowsTheLayersInstanceAtEveryCreationStep) {
    GameObject* services = Root("Services");
    services->AddComponent<Quovar::Game>();
    services->AddComponent<Quovar::DataManager>();
    services->AddComponent<Quovar::ResourcesManager>();
    services->AddComponent<Quovar::Player>();
    services->AddComponent<Quovar::Cam>();
    services->SetActive(true);
    ASSERT_TRUE(QVBehaviour::IsInit());
    // IsInit is already true here, so an empty QVMANAGER does not hold it back.
    EXPECT_FALSE(QVBehaviour::QVMANAGER);
    auto* qv = GameObject::Create("QVManager")->AddComponent<Quovar::GameUtils::QVManager>();
    GameObject::Create("A")->AddComponent<QVBehaviour>();
    EXPECT_EQ(QVBehaviour::QVMANAGER.get(), qv);
    engine::Destroy(qv->gameObject());
    Frames(1);
    auto* qv2 = GameObject::Create("QVManager2")->AddComponent<Quovar::GameUtils::QVManager>();
    // All five services are still registered, so this step has to refresh the manager slot even
    // though there is nothing else to look for.
    GameObject::Create("B")->AddComponent<QVBehaviour>();
    EXPECT_EQ(QVBehaviour::QVMANAGER.get(), qv2);
}

TEST_F(RegistryTest, InvokeCallbackWaitsInTheClockItWasAskedFor) {
    auto* b = GameObject::Create("B")->AddComponent<QVBehaviour>();
    int game = 0, real = 0;
    b->InvokeCallback(1.0f, [&] { ++game; });
    // The last argument picks real time, which goes on while the time scale is 0.
    b->InvokeCallback(
        1.0f, [&] { ++real; }, true);
    EXPECT_EQ(game + real, 0);  // never inside the call
    engine::Time::SetTimeScale(0);
    Frames(61);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    // The game clock stood still for those 61 frames, so the first callback still has its full
    // second to wait.
    engine::Time::SetTimeScale(1);
    Frames(61);
    EXPECT_EQ(game, 1);

    auto* doomed = GameObject::Create("Doomed")->AddComponent<QVBehaviour>();
    int never = 0;
    doomed->InvokeCallback(0.1f, [&] { ++never; });
    engine::Destroy(doomed->gameObject());
    // Twenty frames outlast the 0.1 s delay, so a callback that survived its behaviour would have
    // run by now.
    Frames(20);
    EXPECT_EQ(never, 0);
}

struct Hooked : QVBehaviour {
    ENGINE_CLASS(Hooked, QVBehaviour)
    int* calls = nullptr;
    // The counter belongs to the test, so it can be read after the component is gone. `calls` must
    // be set before the object is destroyed, since the hook writes through it.
    void OnDestroyNotQuitting() override { ++*calls; }
};

TEST_F(RegistryTest, OnDestroyNotQuittingRunsInPlayButNotDuringQuit) {
    int calls = 0;
    auto* inPlay = GameObject::Create("InPlay")->AddComponent<Hooked>();
    inPlay->calls = &calls;
    engine::Destroy(inPlay->gameObject());
    Frames(1);
    EXPECT_EQ(calls, 1);
    auto* atQuit = GameObject::Create("AtQuit")->AddComponent<Hooked>();
    atQuit->calls = &calls;
    world.reset();  // quit, then teardown destroys it
    // Still the 1 from the first object; a hook run during teardown would have made it 2.
    EXPECT_EQ(calls, 1);
}

// Passing itself as the template argument makes Instance() return this type.
struct OnlyOne : Quovar::ISingleton<OnlyOne> {
    ENGINE_CLASS(OnlyOne, Quovar::ISingleton<OnlyOne>)
};

TEST_F(RegistryTest, SecondSingletonRemovesItselfAndLeavesTheFirst) {
    auto* first = GameObject::Create("First")->AddComponent<OnlyOne>();
    GameObject* secondObj = GameObject::Create("Second");
    // Held by Ref because the component is destroyed within the next frame, when a raw pointer
    // would dangle.
    engine::Ref<OnlyOne> second(secondObj->AddComponent<OnlyOne>());
    EXPECT_EQ(OnlyOne::Instance(), first);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(engine::Ref<GameObject>(secondObj));  // only the component goes
    EXPECT_EQ(OnlyOne::Instance(), first);
}

TEST_F(RegistryTest, ResetLocalTransformKeepsTheChildOnItsParent) {
    auto* parent = GameObject::Create("P")->transform();
    parent->SetPosition({3, 4, 5});
    auto* child = GameObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 1, 1});
    child->SetLocalScale({2, 2, 2});
    // Before the reset the child is at (3, 4, 5) + (1, 1, 1) = (4, 5, 6). A zero local position
    // brings it onto the parent, not to the world origin.
    Quovar::QVTransformExtensions::ResetLocalTransform(child);
    EXPECT_EQ(child->position(), (engine::Vector3{3, 4, 5}));
    EXPECT_EQ(child->localScale(), engine::Vector3::one());
}

}  // namespace
