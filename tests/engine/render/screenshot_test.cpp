// Draws a known scene offscreen and checks pixels where things must be. llvmpipe's output can differ by
// a few levels between CPUs, so colours are compared with a tolerance.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/window/offscreen_surface.h"
#include "engine/window/window.h"
#include "engine/world/host_pause.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 1170;

struct Rgb {
    int r, g, b;
};
Rgb At(const FramePixels& img, int x, int y) {
    Color c = img.At(x, y);
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}
std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << Str(got) << ", expected " << Str(want);
}
int Luma(Rgb c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

std::vector<uint8_t> HalfRedHalfBlue() {
    std::vector<uint8_t> px(8 * 4 * 4);
    for (int i = 0; i < 32; ++i) {
        bool left = i % 8 < 4;
        px[size_t(i) * 4 + 0] = left ? 255 : 0;
        px[size_t(i) * 4 + 2] = left ? 0 : 255;
        px[size_t(i) * 4 + 3] = 255;
    }
    return px;
}

class Scene {
public:
    Camera* cam;
    MeshRenderer* cube;
    MeshRenderer* floater;
    MeshRenderer* screen;
    LineRenderer* line;
    ParticleSystem* burst;
    Material floorMat{"Floor", Color(0.6f, 0.6f, 0.6f)};
    Material cubeMat{"Cube", Color(0.6f, 0.1f, 0.1f)};
    Material screenMat{"Screen", Color(0.2f, 0.8f, 1.0f)};
    Texture2D posterTexture{8, 4, HalfRedHalfBlue()};
    Material posterMat{"Poster"};

    Scene() {
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 3.5f, -8});
        cam->transform()->LookAt(Vector3{0, 0.7f, 0});
        cam->fieldOfView = 60;

        auto* light = GameObject::Create("Sun")->AddComponent<Light>();
        light->transform()->SetRotation(Quaternion::LookRotation(Vector3{0.3f, -0.6f, 0.74f}.normalized()));

        auto* floor = GameObject::Create("Floor")->AddComponent<MeshRenderer>();
        floor->SetMesh("Plane");
        floor->SetSharedMaterial(&floorMat);

        cube = GameObject::Create("Cube")->AddComponent<MeshRenderer>();
        cube->SetSharedMaterial(&cubeMat);
        cube->transform()->SetPosition({0, 0.5f, 0});

        floater = GameObject::Create("Floater")->AddComponent<MeshRenderer>();
        floater->SetSharedMaterial(&cubeMat);
        floater->transform()->SetPosition({-1.2f, 1.0f, 0.5f});
        floater->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});

        screenMat.SetEmissive(true);
        screen = GameObject::Create("Tv")->AddComponent<MeshRenderer>();
        screen->SetMesh("Quad");
        screen->SetSharedMaterial(&screenMat);
        screen->SetCastShadows(false);
        screen->transform()->SetPosition({1.2f, 0.8f, -0.6f});
        screen->transform()->SetLocalScale({0.8f, 0.6f, 1});

        // A lit, textured quad facing the camera: the texture's left half shows on the left.
        posterMat.SetMainTexture(&posterTexture);
        auto* poster = GameObject::Create("Poster")->AddComponent<MeshRenderer>();
        poster->SetMesh("Quad");
        poster->SetSharedMaterial(&posterMat);
        poster->SetCastShadows(false);
        poster->transform()->SetPosition({0, 1.7f, -0.5f});
        poster->transform()->SetLocalScale({1, 0.4f, 1});

        line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositions({{-1.5f, 0.05f, -1.8f}, {1.5f, 0.05f, -1.8f}});
        line->startWidth = line->endWidth = 0.15f;
        line->SetColorGradient(Gradient::TwoColors(Color::green(), Color::blue()));

        GameObject* fx = GameObject::Create("Burst");
        fx->SetActive(false);
        burst = fx->AddComponent<ParticleSystem>();
        burst->playOnAwake = false;
        burst->rateOverTime = 0;
        burst->startSpeed = 0;
        burst->startLifetime = 10;
        burst->startSize = 0.5f;
        burst->startColor = Color(1, 0.9f, 0.2f, 1);
        burst->shape = ParticleShape::Sphere;
        burst->shapeRadius = 0.25f;
        burst->additive = true;
        burst->bursts = {{0, 40}};
        fx->transform()->SetPosition({1.0f, 2.6f, 0.5f});
        fx->SetActive(true);
        burst->Play();
    }
};

// The interface over the scene: a screen canvas with a plain image (magenta, top-left), a sprite
// (left half red, right half blue), a quarter of a radial fill, a white text on a black panel; and a
// world-space canvas with a black label standing in the sky.
struct Interface {
    Texture2D texture;
    Sprite sprite;
    GameObject* magenta;
    GameObject* picture;
    GameObject* ring;
    GameObject* panel;
    GameObject* label;

    // A control anchored at the canvas's top-left corner, `at` canvas units from it (x right, y down).
    static GameObject* Control(Transform* parent, const char* name, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {at.x, -at.y};
        rt->sizeDelta = size;
        return go;
    }

    Interface() : texture(8, 4, HalfRedHalfBlue()), sprite(Ref<Texture2D>(&texture)) {
        Transform* screen = GameObject::Create("Hud")->AddComponent<Canvas>()->transform();
        magenta = Control(screen, "Magenta", {60, 60}, {280, 140});
        magenta->AddComponent<Image>()->color = Color(1, 0, 1);
        picture = Control(screen, "Picture", {60, 1800}, {300, 120});
        picture->AddComponent<Image>()->sprite = Ref<Sprite>(&sprite);
        ring = Control(screen, "Ring", {900, 60}, {240, 240});
        auto* img = ring->AddComponent<Image>();
        img->color = Color(0, 1, 0);
        img->fillMethod = FillMethod::Radial360;
        img->fillOrigin = FillOrigin::Top;
        img->fillAmount = 0.25f;  // clockwise from the top: the upper-right quarter
        panel = Control(screen, "Panel", {60, 260}, {700, 200});
        panel->AddComponent<Image>()->color = Color::black();
        GameObject* zap = GameObject::Create("Zap", panel->transform());
        zap->AddComponent<RectTransform>()->StretchToParent();
        auto* t = zap->AddComponent<Text>();
        t->text = "ZAP";
        t->fontSize = 140;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::white();

        // 1 canvas unit = 1 cm; the canvas is 2 m x 0.8 m, centred on its object.
        GameObject* sign = GameObject::Create("Sign");
        sign->transform()->SetPosition({-0.3f, 2.8f, 0});
        sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* wc = sign->AddComponent<Canvas>();
        wc->renderMode = RenderMode::WorldSpace;
        sign->GetComponent<RectTransform>()->sizeDelta = {200, 80};
        label = GameObject::Create("Label", sign->transform());
        label->AddComponent<RectTransform>()->StretchToParent();
        auto* lt = label->AddComponent<Text>();
        lt->text = "HI";
        lt->fontSize = 72;
        lt->bold = true;
        lt->alignment = TextAnchor::MiddleCenter;
        lt->color = Color::black();
    }

    // The centre of a screen control in image pixels (rows from the top).
    static Vector2 Centre(GameObject* control, float fx = 0.5f, float fy = 0.5f) {
        Rect r;
        EXPECT_TRUE(UI::GetScreenRect(*control, r)) << control->name();
        return {r.x + r.width * fx, float(kH) - (r.y + r.height * fy)};
    }
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        surface = CreateOffscreenSurface(kW, kH, error);
        if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
    }
    std::unique_ptr<GLSurface> surface;
};

Vector2 Pixel(Camera* cam, Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, float(kH) - s.y};  // image rows run from the top
}

TEST_F(ScreenshotTest, KnownSceneLandsWhereAndHowItShould) {
    World world;
    Scene scene;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetSurface(surface.get());
    Interface ui;
    world.RunFrame(testing_support::kFrame);
    FramePixels img;
    ASSERT_TRUE(rs.ReadPixels(img));
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    std::string shot = ::testing::TempDir() + "render_screenshot_test.png";
    ASSERT_TRUE(rs.SaveScreenshot(shot));
    std::printf("screenshot: %s\n", shot.c_str());

    // The lit front face of the cube: albedo x (ambient + N.L) with N = -Z, towards the camera.
    const RenderSettings& s = rs.settings();
    Vector3 toLight = -Vector3{0.3f, -0.6f, 0.74f}.normalized();
    float ndl = Vector3::Dot({0, 0, -1}, toLight);
    auto lit = [&](float albedo, float ambient) {
        return int(std::lround(std::min(1.0f, albedo * (ambient + ndl)) * 255));
    };
    Vector2 face = Pixel(scene.cam, {0, 0.45f, -0.5f});
    EXPECT_TRUE(Near(At(img, int(face.x), int(face.y)),
                     {lit(0.6f, s.ambientColor.r), lit(0.1f, s.ambientColor.g), lit(0.1f, s.ambientColor.b)}))
        << "cube front face";

    // The textured quad keeps its texture's left on the left (red) and right on the right (blue).
    Vector2 q0 = Pixel(scene.cam, {-0.3f, 1.7f, -0.5f}), q1 = Pixel(scene.cam, {0.3f, 1.7f, -0.5f});
    Rgb red = At(img, int(q0.x), int(q0.y)), blue = At(img, int(q1.x), int(q1.y));
    EXPECT_GT(red.r, 200) << Str(red);
    EXPECT_LT(red.b, 40) << Str(red);
    EXPECT_GT(blue.b, 200) << Str(blue);
    EXPECT_LT(blue.r, 40) << Str(blue);

    // The emissive screen glows at its own colour whatever the light.
    Vector2 tv = Pixel(scene.cam, {1.2f, 0.8f, -0.6f});
    EXPECT_TRUE(Near(At(img, int(tv.x), int(tv.y)), {51, 204, 255}, 3)) << "emissive quad";

    // Blob shadow: the floor right under the floating cube is darker than the floor beside it.
    Vector2 under = Pixel(scene.cam, {-1.2f, 0, 0.5f});
    Vector2 beside = Pixel(scene.cam, {-1.2f, 0, -0.5f});
    int dark = Luma(At(img, int(under.x), int(under.y))), light = Luma(At(img, int(beside.x), int(beside.y)));
    EXPECT_LT(dark, light - 25) << "shadow " << dark << " vs floor " << light;

    // The line runs from green (left, -X) to blue (right, +X).
    Vector2 l0 = Pixel(scene.cam, {-1.2f, 0.05f, -1.8f}), l1 = Pixel(scene.cam, {1.2f, 0.05f, -1.8f});
    Rgb left = At(img, int(l0.x), int(l0.y)), right = At(img, int(l1.x), int(l1.y));
    EXPECT_GT(left.g, left.b + 100) << Str(left);
    EXPECT_GT(right.b, right.g + 100) << Str(right);
    EXPECT_LT(l0.x, l1.x) << "+X is to the right";

    // The additive burst shows yellow-white on the right side of the sky.
    Vector2 fx = Pixel(scene.cam, {1.0f, 2.6f, 0.5f});
    Rgb glow = At(img, int(fx.x), int(fx.y));
    EXPECT_GT(fx.x, kW / 2);
    EXPECT_GT(glow.r, 240) << Str(glow);
    EXPECT_GT(glow.g, 220) << Str(glow);

    // Sky: between its two colours, bluer at the top than at the horizon.
    Camera* cam = scene.cam;
    Rgb top = At(img, kW / 2, 2);
    auto ch = [](float v) { return int(std::lround(v * 255)); };
    EXPECT_GE(top.b, std::min(ch(cam->skyTopColor.b), ch(cam->skyBottomColor.b)) - 3);
    EXPECT_LT(top.r, ch(cam->skyBottomColor.r)) << Str(top);

    // Interface: the magenta image at the top-left, unflipped.
    Vector2 m = Interface::Centre(ui.magenta);
    EXPECT_LT(m.y, kH / 4);
    EXPECT_TRUE(Near(At(img, int(m.x), int(m.y)), {255, 0, 255}, 1));
    // The sprite shows its left half on the left, its right half on the right.
    Vector2 pl = Interface::Centre(ui.picture, 0.2f), pr = Interface::Centre(ui.picture, 0.8f);
    EXPECT_TRUE(Near(At(img, int(pl.x), int(pl.y)), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(At(img, int(pr.x), int(pr.y)), {0, 0, 255}, 2));
    // The radial quarter fills the upper-right quarter of its square only.
    auto ring = [&](float fx, float fy) {
        Vector2 p = Interface::Centre(ui.ring, fx, fy);
        return At(img, int(p.x), int(p.y));
    };
    EXPECT_TRUE(Near(ring(0.75f, 0.75f), {0, 255, 0}, 1));
    EXPECT_FALSE(Near(ring(0.25f, 0.75f), {0, 255, 0}, 40));
    EXPECT_FALSE(Near(ring(0.75f, 0.25f), {0, 255, 0}, 40));

    // Text: white glyph pixels inside the black panel, centred (none near the panel's edges).
    Rect panel;
    ASSERT_TRUE(UI::GetScreenRect(*ui.panel, panel));
    int white = 0, nearEdge = 0;
    for (int y = kH - int(panel.yMax()); y < kH - int(panel.y); ++y)
        for (int x = int(panel.x); x < int(panel.xMax()); ++x)
            if (Luma(At(img, x, y)) > 200) {
                ++white;
                if (x < panel.x + panel.width * 0.15f || x > panel.xMax() - panel.width * 0.15f) ++nearEdge;
            }
    EXPECT_GT(white, 600);
    EXPECT_EQ(nearEdge, 0);

    // World text: dark glyphs on the light sky where the sign's canvas projects.
    Vector2 a = Pixel(scene.cam, {-1.3f, 3.2f, 0}), b = Pixel(scene.cam, {0.7f, 2.4f, 0});
    int glyphs = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x)
            if (Luma(At(img, x, y)) < 60) ++glyphs;
    EXPECT_GT(glyphs, 300);

    // The PNG holds the same picture, top row first.
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    size_t at = (size_t(m.y) * kW + size_t(m.x)) * 4;
    EXPECT_EQ(png[at + 0], 255);
    EXPECT_EQ(png[at + 1], 0);
    stbi_image_free(png);
}

// A tint with a vignette is one layer that looks like the tint and then a picture of black thickening
// towards the corners laid over it: the black's share is none to 45 % of the way from the centre to a
// corner, 35 % of the vignette's at 70 % and all of it at the corners, in straight pieces between.
TEST_F(ScreenshotTest, AVignetteLooksLikeATintUnderADarkeningPicture) {
    World world;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetSurface(surface.get());
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.8f, 0.7f, 0.6f, 1);
    GameObject* backdrop =
        GameObject::Create("Backdrop", GameObject::Create("Hud")->AddComponent<Canvas>()->transform());
    backdrop->AddComponent<RectTransform>()->StretchToParent();
    auto* img = backdrop->AddComponent<Image>();
    img->color = Color(0.3f, 0.02f, 0.07f, 0.6f);
    img->vignette = 0.64f;
    world.RunFrame(testing_support::kFrame);
    FramePixels shot;
    ASSERT_TRUE(rs.ReadPixels(shot));

    auto expected = [&](float t) {
        float share = t < 0.45f  ? 0
                      : t < 0.7f ? 0.35f * (t - 0.45f) / 0.25f
                                 : 0.35f + 0.65f * (t - 0.7f) / 0.3f;
        float black = img->vignette * share;
        auto channel = [&](float scene, float tint) {
            float tinted = scene * (1 - img->color.a) + tint * img->color.a;
            return int(std::lround(tinted * (1 - black) * 255));
        };
        const Color& bg = cam->backgroundColor;
        return Rgb{channel(bg.r, img->color.r), channel(bg.g, img->color.g), channel(bg.b, img->color.b)};
    };
    // Along the diagonal from the centre to the top-left corner, t of the way.
    for (float t : {0.0f, 0.3f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.99f}) {
        int x = int(std::lround(kW * 0.5f * (1 - t))), y = int(std::lround(kH * 0.5f * (1 - t)));
        EXPECT_TRUE(Near(At(shot, x, y), expected(t), 2)) << "t " << t;
    }
    // The picture was stretched over the screen: the middle of a long edge is as far out as the middle
    // of a short one.
    EXPECT_TRUE(Near(At(shot, 0, kH / 2), expected(0.7071f), 2));
    EXPECT_TRUE(Near(At(shot, kW / 2, 0), expected(0.7071f), 2));
}

TEST_F(ScreenshotTest, BatchingDrawsManyRenderersInAFewCalls) {
    World world;
    Scene scene;
    Material shared("Robot", Color(0.3f, 0.5f, 0.9f));
    for (int i = 0; i < 200; ++i) {
        auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
        r->SetMesh(i % 2 ? "Capsule" : "Cube");
        r->SetSharedMaterial(&shared);
        r->material()->SetColor(Color(float(i) / 200, 0.5f, 0.5f));  // every one its own copy
        r->transform()->SetPosition({float(i % 20) * 0.3f - 3, 0.2f, float(i / 20) * 0.3f + 2});
        r->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    }
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetSurface(surface.get());
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(rs.stats().meshInstances + rs.stats().culledInstances, 200 + 5)
        << "every one drawn or out of view";
    EXPECT_LE(rs.stats().drawCalls, 12) << "per-renderer material copies must not split the batches";
}

TEST_F(ScreenshotTest, ASurfaceDestroyedWhileAttachedStopsDrawingSafely) {
    World world;
    LogCapture log;
    Scene scene;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetSurface(surface.get());
    world.RunFrame(testing_support::kFrame);
    surface.reset();
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(log.Count(LogLevel::Error, "surface was destroyed"), 1);
    FramePixels img;
    EXPECT_FALSE(rs.ReadPixels(img));
    EXPECT_EQ(rs.surface(), nullptr);
    world.RunFrame(testing_support::kFrame);  // and the world goes on without drawing
}

TEST(HeadlessScreenshotTest, AHeadlessRunDrawsOnlyTheFrameItSaves) {
    World world;
    Scene scene;
    for (int i = 0; i < 5; ++i)
        world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(world.GetSystem<RenderSystem>().surface(), nullptr) << "no GL until the shot";
    std::string shot = ::testing::TempDir() + "render_headless_shot.png";
    std::remove(shot.c_str());
    if (!RunFrameToPng(world, 1.0 / 60, shot)) GTEST_SKIP() << "no OpenGL 3.3 context can be created here";
    EXPECT_EQ(world.GetSystem<RenderSystem>().surface(), nullptr) << "detached again";
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, Screen::width());
    EXPECT_EQ(h, Screen::height());
    // The cube's face is where the camera puts it.
    Vector2 face = Pixel(scene.cam, {0, 0.45f, -0.5f});
    const unsigned char* p = png + (size_t(face.y) * size_t(w) + size_t(face.x)) * 4;
    EXPECT_GT(p[0], 120);
    EXPECT_LT(p[1], 60);
    stbi_image_free(png);
}

TEST(WindowTest, OffscreenWindowDrawsAndReadsBackAndTranslatesFingers) {
    std::string error;
    auto window = Window::Create({.width = 200, .height = 300, .offscreen = true}, error);
    if (!window) GTEST_SKIP() << "no SDL window with OpenGL here: " << error;
    EXPECT_EQ(window->drawableWidth(), 200);
    World world;
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0.5f, 0);
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetSurface(window.get());
    world.RunFrame(testing_support::kFrame);
    FramePixels img;
    ASSERT_TRUE(rs.ReadPixels(img));
    EXPECT_TRUE(Near(At(img, 100, 150), {255, 128, 0}, 1));
    EXPECT_EQ(Screen::width(), 200);

    using Kind = Window::SyntheticEvent::Kind;
    std::vector<WindowInputEvent> got;
    window->SetInputSink([&](const WindowInputEvent& e) { got.push_back(e); });
    auto finger = [&](Kind kind, int64_t id, float x, float y) {
        window->HandleSynthetic({.kind = kind, .touchId = 5, .fingerId = id, .x = x, .y = y});
    };
    finger(Kind::FingerDown, 123456789, 0.5f, 0.25f);
    finger(Kind::FingerDown, 42, 0.1f, 0.1f);
    finger(Kind::FingerMotion, 123456789, 0.6f, 0.5f);
    finger(Kind::FingerUp, 123456789, 0.6f, 0.5f);
    finger(Kind::FingerMotion, 777, 0.6f, 0.5f);  // never went down (a hovering mouse): ignored
    finger(Kind::FingerDown, 99, 0.1f, 0.1f);     // takes the freed small id
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].finger, 0);
    EXPECT_EQ(got[1].finger, 1);
    EXPECT_EQ(got[2].finger, 0);
    EXPECT_EQ(got[2].type, WindowInputEvent::Type::FingerMove);
    EXPECT_FLOAT_EQ(got[2].x, 120);
    EXPECT_FLOAT_EQ(got[2].y, 150) << "drawable pixels, y down";
    EXPECT_EQ(got[3].type, WindowInputEvent::Type::FingerUp);
    EXPECT_EQ(got[4].finger, 0);

    // Focus loss and minimising pause the world, through the loop's HostPause, until both are back;
    // a pause the game set stays.
    HostPause hostPause;
    auto send = [&](Kind k) {
        window->HandleSynthetic({.kind = k});
        hostPause.Follow(world, window->wantsPause());
    };
    send(Kind::FocusLost);
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(got.back().type, WindowInputEvent::Type::CancelAllFingers) << "fingers down would never lift";
    send(Kind::Minimized);
    send(Kind::FocusGained);
    EXPECT_TRUE(world.paused()) << "still minimised";
    send(Kind::Restored);
    EXPECT_FALSE(world.paused());
    world.SetPaused(true);
    send(Kind::FocusLost);
    send(Kind::FocusGained);
    EXPECT_TRUE(world.paused()) << "the loop only undoes its own pause";
    world.SetPaused(false);
    EXPECT_TRUE(window->PollEvents());
    send(Kind::Close);
    EXPECT_FALSE(window->PollEvents()) << "closing asks the loop to quit";

    // By default fingers and keys reach engine::Input, in Input's own coordinates (y up).
    window->SetInputSink(nullptr);
    finger(Kind::FingerDown, 1, 0.25f, 0.25f);
    world.RunFrame(testing_support::kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::fingers()[0].position.x, 50);
    EXPECT_FLOAT_EQ(Input::fingers()[0].position.y, 300 - 75);
    send(Kind::FocusLost);
    world.RunFrame(testing_support::kFrame);
    EXPECT_EQ(Input::touchCount(), 0) << "losing focus lifts every finger";
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);  // the window set its own
}

// A phone's browser plays with one finger: a second finger neither goes down, moves nor lifts while
// the first is held, and the next touch after the first lifts is passed on again.
TEST(WindowTest, WithOneFingerOnlyTheOthersAreIgnoredUntilTheFirstLifts) {
    std::string error;
    auto window = Window::Create({.width = 200, .height = 300, .offscreen = true}, error);
    if (!window) GTEST_SKIP() << "no SDL window with OpenGL here: " << error;
    window->SetFirstFingerOnly(true);
    std::vector<WindowInputEvent> got;
    window->SetInputSink([&](const WindowInputEvent& e) { got.push_back(e); });
    using Kind = Window::SyntheticEvent::Kind;
    using Type = WindowInputEvent::Type;
    struct Step {
        Kind kind;
        int64_t finger;
        bool passed;
    };
    const Step steps[] = {
        {Kind::FingerDown, 7, true},   {Kind::FingerDown, 8, false}, {Kind::FingerMotion, 8, false},
        {Kind::FingerMotion, 7, true}, {Kind::FingerUp, 8, false},   {Kind::FingerUp, 7, true},
        {Kind::FingerDown, 8, true},   {Kind::FingerUp, 8, true},
    };
    size_t expected = 0;
    for (const Step& step : steps) {
        window->HandleSynthetic(
            {.kind = step.kind, .touchId = 1, .fingerId = step.finger, .x = 0.5f, .y = 0.5f});
        if (step.passed) ++expected;
        ASSERT_EQ(got.size(), expected) << "finger " << step.finger << " event " << int(step.kind);
        if (step.passed) {
            EXPECT_EQ(got.back().finger, 0) << "the one finger is always finger 0";
        }
    }
    EXPECT_EQ(got[2].type, Type::FingerUp);
}

TEST(FrameClockTest, TheFirstFrameAfterAPauseIsANominalFrame) {
    FrameClock clock(1.0 / 60);
    EXPECT_DOUBLE_EQ(clock.Next(false), 1.0 / 60) << "the first frame";
    clock.Next(true);
    struct timespec ts {
        0, 30 * 1000 * 1000
    };
    nanosleep(&ts, nullptr);
    EXPECT_DOUBLE_EQ(clock.Next(false), 1.0 / 60) << "30 ms of pause are thrown away";
    nanosleep(&ts, nullptr);
    EXPECT_GE(clock.Next(false), 0.029) << "then real time again";
    int w = 0, h = 0;
    EXPECT_TRUE(ParseWindowSize("720x1560", w, h));
    EXPECT_EQ(w * 10000 + h, 720 * 10000 + 1560);
    for (const char* bad : {"720", "720x", "x10", "0x10", "10x10x", "axb", "720 x 1560x"})
        EXPECT_FALSE(ParseWindowSize(bad, w, h)) << bad;
}

}  // namespace
