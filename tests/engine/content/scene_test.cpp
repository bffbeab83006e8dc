/*
 * Loads scenes from JSON that the tests write themselves, and checks what gets built, the order in
 * which objects wake and what happens on bad input. The first test reads one load from three
 * sides: the returned roots, the world's scene, and what a Finder recorded during its own Awake.
 * The second expects an empty world and one logged error for each bad file. AwakeLog() is shared
 * state, so it is cleared before the load whose order is compared.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "probe_classes.h"
#include "support/frame_step.h"

using content_test::AwakeLog;
using content_test::ContentTest;
using content_test::Finder;
using content_test::Target;
using engine::GameObject;
namespace Resources = engine::Resources;

TEST_F(ContentTest, SceneBuildsEveryRootBeforeTheFirstAwake) {
    AwakeLog().clear();
    Write("Prefabs/Panel.json", R"({"components": [{"type": "Waker"}],
                                    "children": [{"name": "Inner", "components": [{"type": "Waker"}]}]})");
    Write("Scenes/Main.json", R"({"roots": [
      {"name": "Game", "components": [
        {"type": "Waker"},
        {"type": "Finder", "hidden": {"ref": "Screens/Hidden"}, "hiddenTarget": {"ref": "Screens/Hidden"}}]},
      {"name": "Screens", "components": [{"type": "Waker"}], "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Target"}, {"type": "Waker"}]}]},
      {"template": "Prefabs/Panel", "name": "Panel"},
      {"template": "Prefabs/Panel", "name": "Off", "active": false}
    ]})");
    engine::LogCapture log;
    std::vector<GameObject*> roots = Resources::LoadScene("Scenes/Main");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(roots.size(), 4u);
    ASSERT_EQ(world.scene().roots().size(), 4u);
    // The returned vector and the scene's root list keep file order, so index 2 is Panel in both.
    EXPECT_EQ(world.scene().roots()[2]->gameObject(), roots[2]);

    Finder* finder = roots[0]->GetComponent<Finder>();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->sawHidden);  // an object under a later root, found from the first Awake
    EXPECT_TRUE(finder->hiddenWasAsleep);
    // Root by root; inactive objects, also below an inactive nested template, stay asleep.
    EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Game", "Screens", "Panel", "Inner"}));

    GameObject* hidden = finder->hidden.get();
    EXPECT_FALSE(hidden->GetComponent<Target>()->awoken());
    // A frame must not wake an inactive object; waking has to come from SetActive, which runs
    // Awake before it returns.
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(hidden->GetComponent<Target>()->awoken());
    hidden->SetActive(true);
    EXPECT_TRUE(hidden->GetComponent<Target>()->awoken());
    EXPECT_EQ(AwakeLog().back(), "Hidden");
}

TEST_F(ContentTest, UnusableSceneFilesBuildNothing) {
    // Valid JSON of a template's shape: it parses, but lacks the "roots" key a scene needs.
    Write("Scenes/Template.json", R"({"name": "NotAScene", "children": []})");
    Write("Scenes/Broken.json", R"({"roots": [)");
    engine::LogCapture log;
    EXPECT_TRUE(Resources::LoadScene("Scenes/Missing").empty());
    EXPECT_TRUE(Resources::LoadScene("Scenes/Template").empty());
    EXPECT_TRUE(Resources::LoadScene("Scenes/Broken").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "scene \"Scenes/Missing\" not found"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scenes/Template.json: expected {\"roots\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scenes/Broken.json: bad JSON"), 1);
    // The total of 3 shows that no file logs a second, less specific error besides its own.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(world.scene().roots().empty());
}
