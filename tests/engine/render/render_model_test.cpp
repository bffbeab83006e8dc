// The render data model without GL: materials and their per-renderer copies, the camera rule, screen
// mapping, primitive winding, batching, what a full-screen panel hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/log.h"
#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/internal/frame_data.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sky_gradient.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using namespace engine;

namespace {

using testing_support::kFrame;

// Makes an active object at the origin with one material slot. The mesh is given by name, so an
// unknown name can be passed as well; `shared` may be null. The renderer is returned so that a
// test can place it through transform().
MeshRenderer* MakeRenderer(const std::string& name, Material* shared, const char* mesh = "Cube") {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(shared);
    return r;
}

// The order of calls matters to the tests: among cameras of equal depth, the one enabled last is
// Camera::main().
Camera* MakeCamera(const std::string& name, float depth) {
    auto* c = GameObject::Create(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
}

TEST(MaterialTest, EachRendererGetsItsOwnNamedCopyOnFirstAccess) {
    World world;
    Material screen("Screen", Color::white());
    Material body("Body", Color::black());
    MeshRenderer* a = MakeRenderer("A", &screen);
    // Replaces the single slot from MakeRenderer with two, in the order Body, Screen, which the
    // indexes below follow.
    a->SetSharedMaterials({Ref<Material>(&body), Ref<Material>(&screen)});
    MeshRenderer* b = MakeRenderer("B", &screen);

    std::vector<Ref<Material>> mats = a->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0]->name(), "Body (Instance)");
    EXPECT_EQ(mats[1]->name(), "Screen (Instance)");
    // Ref compares by identity, so this holds only if both calls return the same object and not
    // two equal copies.
    EXPECT_TRUE(mats[1] == a->materials()[1]) << "a second access must not copy again";
    EXPECT_EQ(a->sharedMaterials()[1], mats[1]) << "the renderer now draws with its copy";

    mats[1]->SetColor(Color::red());
    // b used the same shared material as a's second slot. Its first access makes a separate copy,
    // so a's red and b's blue cannot meet.
    b->material()->SetColor(Color::blue());
    EXPECT_FALSE(b->material() == mats[1].get());
    EXPECT_EQ(b->material()->name(), "Screen (Instance)");
    EXPECT_EQ(screen.color(), Color::white()) << "tinting a copy leaves the shared material";
    EXPECT_EQ(a->sharedMaterials()[1]->color(), Color::red());
    EXPECT_EQ(b->color(), Color::blue());
}

TEST(MaterialTest, CopiesKeepEveryFieldAndDieWithTheirRenderer) {
    World world;
    Texture2D tex(1, 1, {255, 255, 255, 255});
    // Colour, emission, texture and blend are all set on the shared material, so a field that the
    // copy leaves out shows up as a difference below.
    Material shared("Glow", Color(0.2f, 0.4f, 0.6f, 1));
    shared.SetEmissive(true);
    shared.SetEmissionColor(Color(0.1f, 0, 0, 1));
    shared.SetMainTexture(&tex);
    shared.SetBlend(MaterialBlend::Additive);
    MeshRenderer* r = MakeRenderer("R", &shared);
    // The Ref follows the copy without keeping it alive, which is what lets the end of the test
    // see it die with the renderer.
    Ref<Material> copy(r->material());
    EXPECT_EQ(copy->color(), shared.color());
    EXPECT_TRUE(copy->emissive());
    EXPECT_EQ(copy->emissionColor(), shared.emissionColor());
    EXPECT_EQ(copy->mainTexture(), &tex);
    EXPECT_EQ(copy->blend(), MaterialBlend::Additive);

    // Assigning a material uses it as it is; reading material() then copies it afresh.
    Material other("Other");
    r->SetMaterial(&other);
    EXPECT_EQ(r->sharedMaterial(), &other);
    EXPECT_EQ(r->material()->name(), "Other (Instance)");

    Destroy(r->gameObject());
    // The object is gone once a frame has run after Destroy; the Ref then tests as false.
    world.RunFrame(kFrame);
    EXPECT_FALSE(copy) << "a renderer's copies go with it";
}

TEST(MaterialTest, ColorShortcutWithoutMaterialLogsAndUnknownMeshDrawsNothing) {
    World world;
    LogCapture log;
    MeshRenderer* r = MakeRenderer("Bare", nullptr, "Teapot");
    // Removes even the null slot left by MakeRenderer, so the renderer has no material slot at
    // all.
    r->SetSharedMaterials({});
    r->SetColor(Color::red());
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->mesh(), nullptr);
    // The lookup is repeated on purpose: a failed search has to be remembered, or each frame would
    // log the same error.
    EXPECT_EQ(r->mesh(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Teapot"), 1) << "one error per renderer, not per frame";
    // SetColor and material() both met the missing material, yet one message is expected between
    // them.
    EXPECT_EQ(log.Count(LogLevel::Error, "without a material"), 1);
}

TEST(CameraTest, HighestDepthDrawsAndTheMostRecentlyEnabledWinsATie) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", 0);
    Camera* b = MakeCamera("B", 0);
    EXPECT_EQ(Camera::main(), b) << "tie: the later one";
    Camera* low = MakeCamera("Low", -1);
    EXPECT_EQ(Camera::main(), b) << "a lower depth never wins";
    // Switching off and on moves A behind B in the order of enabling, although it was created
    // first. Depth is equal, so A now wins.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a) << "re-enabling makes it the most recent";
    Camera* high = MakeCamera("High", 5);
    EXPECT_EQ(Camera::main(), high);
    // Deactivating the object must count like disabling the camera. The choice falls back to depth
    // 0, where A is still the most recent.
    high->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a) << "an inactive object's camera does not draw";
    a->SetEnabled(false);
    b->SetEnabled(false);
    // A camera of negative depth is a valid choice once no higher one is enabled.
    EXPECT_EQ(Camera::main(), low);
    Destroy(low->gameObject());
    world.RunFrame(kFrame);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, ScreenPointsMapTheLeftHandedViewAndRoundTrip) {
    World world;
    // The size is static state and sets both the aspect and the pixel range: the centre is at
    // (270, 585) and the top edge at 1170.
    Screen::SetSize(540, 1170);
    Camera* cam = MakeCamera("Cam", 0);
    cam->fieldOfView = 60;
    cam->transform()->SetPosition({0, 1, -10});
    // Straight ahead lands at the centre; +X to the right half; +Y to the upper half (y grows upwards).
    Vector3 centre = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 270, 0.01);
    EXPECT_NEAR(centre.y, 585, 0.01);
    // z is the distance in front of the camera, from -10 to 0 here, and not a normalised depth.
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam->WorldToScreenPoint({1, 1, 0}).x, 270);
    EXPECT_GT(cam->WorldToScreenPoint({0, 2, 0}).y, 585);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    // With a field of view of 60 and a distance of 10, the top edge is 10 * tan(30) = 5.77 above
    // the axis, so the point at y = 6.77 lands on the last row.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 1 + top, 0}).y, 1170, 0.05);

    // Pitch and yaw together make sure that the round trip inverts the full rotation and not just
    // the axis-aligned view above.
    cam->transform()->SetEulerAngles({20, 35, 0});
    // x and y are pixels, z is the distance from the camera. The cases lie near two opposite
    // corners and at the centre, each at another distance.
    struct Case {
        float x, y, z;
    } cases[] = {{10, 20, 3}, {270, 585, 7}, {530, 1100, 50}};
    for (const Case& c : cases) {
        Vector3 world = cam->ScreenToWorldPoint({c.x, c.y, c.z});
        Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.x, 0.01);
        EXPECT_NEAR(back.y, c.y, 0.01);
        EXPECT_NEAR(back.z, c.z, 1e-3);
        // The ray gets z = 0 while the point was made at distance c.z, so the direction must
        // depend on the pixel alone.
        Ray ray = cam->ScreenPointToRay({c.x, c.y, 0});
        // The point lies on the ray through that pixel.
        Vector3 toPoint = (world - ray.origin).normalized();
        // Both vectors have length 1, so a dot product of 1 means that they point the same way.
        EXPECT_NEAR(Vector3::Dot(toPoint, ray.direction), 1, 1e-5);
    }
}

TEST(LineRendererTest, PointsOutOfRangeLogAndChangeNothing) {
    World world;
    LogCapture log;
    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(1, {0, 0, 5});
    // With two points the valid indexes are 0 and 1. Index 2 must not grow the line and -1 must
    // not wrap round; each logs one error and the points stay as they were.
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(log.Count(LogLevel::Error, "SetPosition"), 2);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}}));
    // The start and end colours are the two ends of the gradient, so evaluating it at 0 and 1
    // reads them back.
    line->SetStartColor(Color::red());
    line->SetEndColor(Color::blue());
    EXPECT_EQ(line->colorGradient().Evaluate(0), Color::red());
    EXPECT_EQ(line->colorGradient().Evaluate(1), Color::blue());

    line->useWorldSpace = false;
    line->transform()->SetPosition({1, 0, 0});
    line->transform()->SetEulerAngles({0, 90, 0});  // +Z turns to +X
    // The local point {0, 0, 5} turns to {5, 0, 0} and then moves by 1 along x, which gives x = 6
    // and z = 0. Had the offset been applied before the turn, the 1 would have ended up on the z
    // axis.
    std::vector<Vector3> w = line->WorldPositions();
    EXPECT_NEAR(w[1].x, 6, 1e-4);
    EXPECT_NEAR(w[1].z, 0, 1e-4);
}

TEST(PrimitiveTest, EveryTriangleFacesOutwards) {
    // Runs over the mesh class's own list of names, so a primitive added to that list is checked
    // too.
    for (std::string_view name : Mesh::PrimitiveNames()) {
        const Mesh* m = Mesh::Primitive(name);
        ASSERT_NE(m, nullptr) << name;
        ASSERT_GT(m->triangleCount(), 0) << name;
        Vector3 centre = m->bounds.center;
        // The centre of a flat mesh lies in its own plane, so "away from the centre" has no
        // meaning there and only the check against the normal applies.
        bool flat = name == "Plane" || name == "Quad";
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const MeshVertex& a = m->vertices[m->indices[i]];
            const MeshVertex& b = m->vertices[m->indices[i + 1]];
            const MeshVertex& c = m->vertices[m->indices[i + 2]];
            // The order of the corners decides the direction of this cross product. It must agree
            // with the stored normal; as the test is strict, a triangle without area fails too,
            // since its product is zero.
            Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(Vector3::Dot(n, a.normal), 0)
                << name << " triangle " << i / 3 << " winds against its normal";
            // For a solid shape, the line from its centre to the middle of a triangle points
            // outwards. This catches a mesh whose normals and winding are both reversed, which the
            // check above would accept.
            Vector3 mid = (a.position + b.position + c.position) / 3;
            if (!flat) {
                ASSERT_GT(Vector3::Dot(n, mid - centre), 0) << name << " triangle " << i / 3 << " faces in";
            }
        }
    }
    EXPECT_EQ(Mesh::Primitive("Quad")->vertices[0].normal, Vector3(0, 0, -1))
        << "a quad faces a camera looking +Z";
    EXPECT_EQ(Mesh::Primitive("Plane")->bounds.size().x, 10);
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(FrameTest, ASceneSkyReplacesTheCameraSkyWhileEnabled) {
    World world;
    Camera* cam = MakeCamera("Cam", 0);
    // Builds a new frame on each call, so the answer depends on the current state of the world and
    // not on an earlier frame. The pair holds the top colour of the sky, then the clear colour.
    auto sky = [&] {
        FrameData f;
        world.GetSystem<RenderSystem>().BuildFrame(f);
        return std::pair{f.skyTop, f.background};
    };
    EXPECT_EQ(sky().first, cam->skyTopColor) << "no scene sky: the camera's";
    auto* dusk = GameObject::Create("Dusk")->AddComponent<SkyGradient>();
    dusk->skyTopColor = Color::red();
    dusk->skyBottomColor = Color::blue();
    auto* night = GameObject::Create("Night")->AddComponent<SkyGradient>();
    night->skyTopColor = Color::black();
    EXPECT_EQ(sky().first, Color::black()) << "the most recently enabled one";
    // Switching off the latest sky must bring back the one enabled before it, not the camera's.
    night->gameObject()->SetActive(false);
    EXPECT_EQ(sky().first, Color::red());
    EXPECT_EQ(sky().second, Color::blue()) << "the clear colour is the sky's horizon";
    // Affects the clear colour: the sky object is still enabled but no longer provides the
    // background.
    cam->clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(sky().second, cam->backgroundColor) << "a solid-colour camera keeps its background";
    Destroy(dusk->gameObject());
    world.RunFrame(kFrame);
    // The sky clear mode is restored so that the last check tests the missing sky object and not
    // the solid-colour mode.
    cam->clearFlags = CameraClearFlags::Skybox;
    EXPECT_EQ(sky().first, cam->skyTopColor) << "gone with its object";
}

TEST(FrameTest, RenderersBatchByMeshAndTextureWithPerInstanceColours) {
    World world;
    Camera* cam = MakeCamera("Cam", 0);
    cam->transform()->SetPosition({0, 0, -10});
    Material red("Red", Color::red()), blue("Blue", Color::blue()), glass("Glass");
    glass.SetBlend(MaterialBlend::Transparent);
    // Red, blue, red at x = 0, 1, 2. All three should end up as instances of one draw, in this
    // order.
    for (int i = 0; i < 3; ++i)
        MakeRenderer("Cube", i == 1 ? &blue : &red)->transform()->SetPosition({float(i), 0, 0});
    MakeRenderer("Ball", &red, "Sphere");
    // The camera is at z = -10, so Far is about 30 away and Near about 11. Blended surfaces have
    // to be drawn from back to front to mix properly.
    MakeRenderer("Far", &glass, "Sphere")->transform()->SetPosition({0, 0, 20});
    MakeRenderer("Near", &glass, "Cube")->transform()->SetPosition({0, 0, 1});
    MeshRenderer* mirrored = MakeRenderer("Mirror", &red);
    // A negative scale on one axis reverses the winding of the triangles, so this cube cannot
    // share a draw with the others although mesh and material are the same.
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    MeshRenderer* hidden = MakeRenderer("Hidden", &red);
    hidden->SetEnabled(false);

    FrameData f;
    world.GetSystem<RenderSystem>().BuildFrame(f);
    ASSERT_TRUE(f.hasCamera);
    // One batch for the cubes, one for the ball and one for the mirrored cube. The disabled
    // renderer would show up as a fourth instance in the first.
    ASSERT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(f.opaque[0].mesh, Mesh::Primitive("Cube"));
    ASSERT_EQ(f.opaque[0].instances.size(), 3u) << "materials differing only in colour share a draw";
    // Index 2 is the blue channel and instance 1 is the blue cube: the colour travels with the
    // instance, so it need not split the batch.
    EXPECT_EQ(f.opaque[0].instances[1].color[2], 1.0f);
    EXPECT_EQ(f.opaque[0].instances[2].model[3], 2.0f) << "row 0 carries the x translation";
    EXPECT_TRUE(f.opaque[2].mirrored);
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_EQ(f.transparent[0].mesh, Mesh::Primitive("Sphere")) << "the far one first";
}

TEST(FrameTest, ACrowdIsBatchedNearToFarAndKeepsEveryInstance) {
    World world;
    MakeCamera("Cam", 0)->transform()->SetPosition({0, 0, -10});
    Material grey("Grey");
    constexpr int kCrowd = 800;       // three depth slices of instances
    // z runs from 800 * 0.25 = 200 for the first object down to 0.25 for the last, and the two
    // meshes alternate, so each slice holds both of them.
    for (int i = 0; i < kCrowd; ++i)  // registered far to near
        MakeRenderer("Part", &grey, i % 2 ? "Cylinder" : "Cube")
            ->transform()
            ->SetPosition({0, 0, float(kCrowd - i) * 0.25f});
    auto z = [](const MeshInstance& inst) { return inst.model[11]; };  // row 2 carries the z translation
    FrameData f;
    for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the first one's storage
        SCOPED_TRACE(frame);
        world.GetSystem<RenderSystem>().BuildFrame(f);
        size_t total = 0;
        for (const MeshBatch& b : f.opaque) {
            // Storage kept from an earlier frame must not leave a batch behind that has nothing to
            // draw.
            EXPECT_FALSE(b.instances.empty());
            total += b.instances.size();
        }
        EXPECT_EQ(total, size_t(kCrowd));
        // Two meshes in three slices make at most 6 batches. Sorting strictly by distance would
        // break the alternating meshes into hundreds.
        ASSERT_LE(f.opaque.size(), 6u) << "one batch per mesh in each slice";
        // Holds the farthest part of the first batch against the nearest of the last one. The
        // start values lie outside the range of z, so the first instance replaces them.
        float nearestLast = 1e9f, farthestFirst = -1e9f;
        for (const MeshInstance& inst : f.opaque.front().instances)
            farthestFirst = std::max(farthestFirst, z(inst));
        for (const MeshInstance& inst : f.opaque.back().instances)
            nearestLast = std::min(nearestLast, z(inst));
        EXPECT_LT(farthestFirst, nearestLast) << "the first batch holds near parts, the last far ones";
        // Within a slice, registration order: far to near here.
        const std::vector<MeshInstance>& first = f.opaque.front().instances;
        // Slices are ordered near to far, but inside a slice nothing is sorted, so the first
        // instance is the one registered earlier and farther away.
        EXPECT_GT(z(first.front()), z(first.back()));
    }
}

TEST(FrameTest, BlobShadowsOnePerModelNoneForFloorsOrHighFliers) {
    World world;
    MakeCamera("Cam", 0)->transform()->SetPosition({0, 5, -10});
    Material m("M");
    // A model of three parts under one parent: one blob.
    GameObject* robot = GameObject::Create("Robot");
    // The parts stand within 0.6 of each other, close enough to pass for one model.
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        MeshRenderer* part = MakeRenderer("Part", &m);
        part->transform()->SetParent(robot->transform());
        part->transform()->SetLocalPosition({x, 0.5f, 0});
        part->transform()->SetLocalScale({0.2f, 1, 0.2f});
    }
    // Props spread wide under one map root: a blob each.
    GameObject* map = GameObject::Create("Map");
    // These share a parent just as the robot's parts do, but stand 8 units apart. A common parent
    // alone must not merge shadows.
    for (float x : {-4.0f, 4.0f}) {
        MeshRenderer* prop = MakeRenderer("Prop", &m);
        prop->transform()->SetParent(map->transform());
        prop->transform()->SetLocalPosition({x, 0.5f, 0});
    }
    MakeRenderer("Floor", &m, "Plane");                             // flat on the ground
    MakeRenderer("Bird", &m)->transform()->SetPosition({0, 9, 0});  // too high: faded out
    MakeRenderer("Shy", &m)->SetCastShadows(false);
    MeshRenderer* wall = MakeRenderer("Wall", &m);
    wall->transform()->SetLocalScale({8, 3, 0.2f});  // wider than a caster may be

    FrameData f;
    world.GetSystem<RenderSystem>().BuildFrame(f);
    // Each blob is a quad of two triangles, six vertices, so the vertex count divided by 6 is the
    // number of blobs: 1 for the robot and 2 for the props.
    ASSERT_EQ(f.shadows.size() % 6, 0u);
    EXPECT_EQ(f.shadows.size() / 6, 3u) << "the robot, and each prop";
    world.GetSystem<RenderSystem>().settings().blobShadows = false;
    // Builds into the same frame data, so the shadows of the previous build have to be cleared
    // even when the feature is off.
    world.GetSystem<RenderSystem>().BuildFrame(f);
    EXPECT_TRUE(f.shadows.empty());
}

TEST(FrameTest, RenderersOutOfViewAreLeftOutButKeepTheirBlobShadow) {
    World world;
    Camera* cam = MakeCamera("Cam", 0);
    cam->transform()->SetPosition({0, 2, -10});  // looking along +z
    cam->fieldOfView = 60;
    Material m("M");
    // The table reads the camera's far plane, so the camera has to exist before it. `drawn` tells
    // whether the scene pass should keep the renderer.
    struct Case {
        const char* name;
        Vector3 at;
        bool drawn;
    } cases[] = {
        {"Ahead", {0, 0.5f, 0}, true},         {"Behind", {0, 0.5f, -20}, false},
        {"FarLeft", {-40, 0.5f, 0}, false},    {"BeyondFar", {0, 0.5f, cam->farClipPlane + 20}, false},
        {"OnTheEdge", {-5.9f, 0.5f, 0}, true},  // its centre is out of view, part of it is in
    };
    for (const Case& c : cases)
        MakeRenderer(c.name, &m)->transform()->SetPosition(c.at);
    // OnTheEdge has its centre at 5.9, past the edge at 5.77, and must still be drawn: culling has
    // to use the extent of a mesh and not just its centre.
    Screen::SetSize(1000, 1000);  // aspect 1: the edge at z = 0 is 10 x tan(30) = 5.77 to the side
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    FrameData f;
    rs.BuildFrame(f);
    int drawn = 0;
    for (const MeshBatch& b : f.opaque)
        drawn += int(b.instances.size());
    int expected = 0;
    // A bool adds as 0 or 1, so this counts the cases marked as drawn: 2 of 5, which leaves 3 for
    // culledInstances.
    for (const Case& c : cases)
        expected += c.drawn;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(rs.stats().culledInstances, int(std::size(cases)) - expected);
    // A caster just behind the camera still darkens the ground in view.
    EXPECT_EQ(f.shadows.size() / 6, std::size(cases));
}

// A screen panel that hides every pixel hides the scene and the interface under it: neither is built and
// the frame clears to the panel's colour; what lies over the panel is drawn. A panel that lets any pixel
// through hides nothing.
TEST(FrameTest, AnOpaqueFullScreenPanelHidesTheSceneAndWhatIsUnderIt) {
    World world;
    MakeCamera("Cam", 0)->transform()->SetPosition({0, 0, -10});
    Material red("Red", Color::red());
    MakeRenderer("Cube", &red);
    // The images made below are siblings under this canvas and are drawn in the order of creation:
    // Under, Panel, Over.
    Transform* hud = GameObject::Create("Hud")->AddComponent<Canvas>()->transform();
    // Makes an image that fills its parent. With stretched anchors sizeDelta is added to the
    // parent's size, so a negative value set afterwards shrinks the image.
    auto image = [&](const char* name, Color color) {
        GameObject* go = GameObject::Create(name, hud);
        go->AddComponent<RectTransform>()->StretchToParent();
        Image* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    };
    // Under is opaque, so at full size it would hide the scene by itself in the cases below, where
    // the panel no longer does. The inset of 100 in each direction prevents that.
    image("Under", Color::green())->GetComponent<RectTransform>()->sizeDelta = {-100, -100};
    Image* panel = image("Panel", Color(0.1f, 0.2f, 0.3f, 1));
    Image* over = image("Over", Color(1, 1, 1, 0.5f));
    over->GetComponent<RectTransform>()->sizeDelta = {-200, -200};
    // 4 x 4 pixels of 4 bytes, all 255: the picture is fully opaque, yet a panel that shows it
    // must not count as hiding.
    Texture2D white(4, 4, std::vector<uint8_t>(64, 255));
    Sprite sprite{Ref<Texture2D>(&white)};

    FrameData f;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.BuildFrame(f);
    EXPECT_FALSE(f.hasCamera) << "the scene under the panel is not built";
    EXPECT_TRUE(f.opaque.empty());
    EXPECT_EQ(f.background, panel->color) << "the panel is the clear colour";
    ASSERT_EQ(f.screenBatches.size(), 1u) << "only what is over the panel";
    // Six vertices are one quad. Its alpha of 0.5 shows that it is Over and not the panel, which
    // has become the clear colour.
    EXPECT_EQ(f.screen.size(), 6u);
    EXPECT_EQ(f.screen[0].color[3], 0.5f);

    // Each case changes one property of the panel so that it may let something through; `apply`
    // makes the change and the loop undoes it.
    struct Case {
        const char* name;
        std::function<void()> apply;
    } cases[] = {
        {"not quite opaque", [&] { panel->color.a = 0.99f; }},
        {"moved off the left edge",
         [&] {
             // Moving the panel 2 units to the right uncovers a narrow strip along the left edge
             // of the screen.
             panel->GetComponent<RectTransform>()->anchoredPosition = {2, 0};
         }},
        {"a picture", [&] { panel->sprite = Ref<Sprite>(&sprite); }},
        {"a vignette", [&] { panel->vignette = 0.5f; }},
        {"a radial fill short of full",
         [&] {
             // A fill of 0.99 leaves a thin wedge of the circle open, and the scene shows through
             // it.
             panel->fillMethod = FillMethod::Radial360;
             panel->fillAmount = 0.99f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        rs.BuildFrame(f);
        EXPECT_TRUE(f.hasCamera);
        EXPECT_EQ(f.opaque.size(), 1u);
        // Panel and Over alone would give 12 vertices; more than that means that Under is drawn as
        // well.
        EXPECT_GT(f.screen.size(), 12u) << "the image under the panel is drawn";
        // Back as it was.
        panel->color.a = 1;
        panel->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
        panel->sprite = nullptr;
        panel->vignette = 0;
        // All changed properties are set back after each case, whichever one it touched, so no
        // case can pass because of an earlier one.
        panel->fillMethod = FillMethod::Horizontal;
        panel->fillAmount = 1;
    }
    // Goes back to the hidden state in the frame data that has just held a full scene, so the
    // camera flag must be reset by the build itself.
    rs.BuildFrame(f);
    EXPECT_FALSE(f.hasCamera) << "the panel hides the scene again once restored";
}

}  // namespace
