// Render components and materials as content describes them: templates name shared materials by path,
// and every field the renderer reads comes through the field tables (loading and cloning alike).
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/world/world.h"
#include "support/content_root.h"
#include "support/frame_step.h"

using namespace engine;

namespace {

// root_ is declared before world and is therefore destroyed after it, so the content folder is
// still there while the world is torn down.
class RenderContentTest : public ::testing::Test {
protected:
    // Paths here carry the file extension; Resources::Load and the "asset" references in the JSON
    // leave it out.
    void Write(const std::string& path, const std::string& text) { root_.Write(path, text); }
    testing_support::ContentRoot root_;
    World world;
};

TEST_F(RenderContentTest, TemplatesNameSharedMaterialsAndEveryCloneTintsItsOwnCopy) {
    Write("Materials/Screen.mat", R"({"color": [0.2, 0.8, 1], "emissive": true, "blend": "Opaque"})");
    Write("Materials/Body.mat", R"({"color": "#808080"})");
    // The order of "materials" fixes the slots used below: Body is slot 0 and Screen is slot 1.
    // Between them the components exercise enums, ranges, gradients, curves and bursts as content
    // writes them.
    Write("Prefabs/Tv.json", R"({
      "name": "Tv",
      "components": [{"type": "Camera", "fieldOfView": 72, "depth": 2, "clearFlags": "SolidColor"}],
      "children": [
        {"name": "Model", "children": [
          {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Cube", "castShadows": false,
             "materials": [{"asset": "Materials/Body"}, {"asset": "Materials/Screen"}]}]}]},
        {"name": "Aim", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 8]],
           "startWidth": 0.05, "useWorldSpace": false,
           "colorGradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 0, 1], "time": 1}],
                             "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}]},
        {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false,
           "startSpeed": {"min": 1, "max": 3}, "shape": "Sphere", "shapeRadius": 0.5,
           "bursts": [{"time": 0, "count": 12}], "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]}
      ]})");
    // Opened before the load, so that errors from loading the template and from cloning it are
    // both counted.
    LogCapture log;
    GameObject* tv = Resources::Load<GameObject>("Prefabs/Tv");
    ASSERT_NE(tv, nullptr);
    GameObject* a = Instantiate(tv);
    GameObject* b = Instantiate(tv);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);

    // The renderer sits two levels down, under Model and Body, and is asked for by its base class,
    // so the search has to go deep and accept derived types.
    auto* ra = a->GetComponentInChildren<Renderer>();
    auto* rb = b->GetComponentInChildren<Renderer>();
    ASSERT_NE(ra, nullptr);
    Material* shared = ra->sharedMaterials()[1].get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->name(), "Screen");
    EXPECT_TRUE(shared->emissive());
    EXPECT_EQ(rb->sharedMaterials()[1].get(), shared) << "clones share the asset until they ask for copies";
    EXPECT_FALSE(ra->castShadows());

    // This call gives the first clone its own copy of each slot. The shared pointer fetched above
    // still points to the asset.
    std::vector<Ref<Material>> mine = ra->materials();
    EXPECT_EQ(mine[1]->name(), "Screen (Instance)");
    // "#808080" has no alpha digits, so alpha becomes 1; hex 80 is 128, and each channel is 128 /
    // 255.
    EXPECT_EQ(mine[0]->color(), Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    mine[1]->SetColor(Color::red());
    // The second clone makes its copies here, after the first was tinted, so they would show the
    // red if the tint had reached the asset.
    EXPECT_EQ(rb->materials()[1]->color(), Color(0.2f, 0.8f, 1, 1))
        << "the other clone keeps the asset's colour";

    auto* cam = a->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 72);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // Both clones have depth 2 from the template. The template itself must not count as a camera
    // in the world.
    EXPECT_EQ(Camera::main(), b->GetComponent<Camera>()) << "same depth: the clone enabled last";

    auto* line = b->GetComponentInChildren<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FALSE(line->useWorldSpace);
    // Halfway between red and blue, and between alpha 1 and 0, so the red and alpha channels are
    // both 0.5.
    Color mid = line->colorGradient().Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4);

    auto* fx = b->GetComponentInChildren<ParticleSystem>();
    ASSERT_EQ(fx->bursts.size(), 1u);
    EXPECT_EQ(fx->shape, ParticleShape::Sphere);
    EXPECT_EQ(fx->startSpeed.max, 3);
    fx->Play();
    // The template turns playOnAwake off, so nothing is emitted before Play. One frame is enough
    // for the burst at time 0.
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(fx->particleCount(), 12);
}

TEST_F(RenderContentTest, BrokenMaterialsAreReportedAndLeaveTheSlotEmpty) {
    Write("Materials/Bad.mat", "{ not json");
    // Two separate faults in one readable file: a colour that is not understood and a texture that
    // does not exist. Each has to be reported.
    Write("Materials/Odd.mat", R"({"color": "purple", "mainTexture": {"asset": "Sprites/Missing"}})");
    Write("Prefabs/Thing.json", R"({"components": [{"type": "MeshRenderer",
        "materials": [{"asset": "Materials/Bad"}, {"asset": "Materials/Odd"}]}]})");
    LogCapture log;
    GameObject* t = Resources::Load<GameObject>("Prefabs/Thing");
    ASSERT_NE(t, nullptr);
    auto* r = Instantiate(t)->GetComponent<MeshRenderer>();
    // A file that cannot be parsed yields an empty slot and not a shorter list, so Odd keeps its
    // index 1.
    EXPECT_EQ(r->sharedMaterials()[0].get(), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error, "Bad.mat"), 1);
    Material* odd = r->sharedMaterials()[1].get();
    ASSERT_NE(odd, nullptr) << "a bad field keeps the rest of the material";
    // The field that failed keeps its default, white.
    EXPECT_EQ(odd->color(), Color::white());
    EXPECT_EQ(odd->mainTexture(), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error, "Odd.mat"), 2) << "the colour and the missing texture";
    world.RunFrame(
        testing_support::kFrame);  // drawing data from a renderer with a missing material is fine too
}

}  // namespace
