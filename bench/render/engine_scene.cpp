/*
 * Builds the robot arena as game objects in a World it owns and advances it one frame at a time.
 * The constructor takes part lists, colours, poses and interface rectangles from robots.h, creates
 * materials, camera, light, floor, robots and canvas, and hands the surface to the RenderSystem
 * last. Frame rewrites the robots' root poses from the frame number, then runs the world.
 * Materials, icon and sprite live in assets_, which has to outlast the world that draws with them.
 */
#include "bench/render/engine_scene.h"

#include "bench/render/robots.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bench {

using namespace engine;

EngineScene::EngineScene(int robots, GLSurface* surface) : world_(std::make_unique<World>()), count_(robots) {
    // Ownership stays in assets_; the raw pointer handed back remains valid when the vector grows,
    // because only the unique_ptr moves.
    auto material = [&](const char* name, Color c) {
        auto m = std::make_unique<Material>(name, c);
        Material* raw = m.get();
        assets_.push_back(std::move(m));
        return raw;
    };
    Material* body = material("Body", kBody);
    Material* dark = material("Dark", kDark);
    Material* screen = material("Screen", Color::white());
    screen->SetEmissive(true);
    Material* arena = material("Arena", kArena);

    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition(kCameraPosition);
    cam->transform()->LookAt(kCameraTarget);
    cam->fieldOfView = 60;
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform()->SetRotation(Quaternion::LookRotation(kLightDirection.normalized()));

    auto* floor = GameObject::Create("Arena")->AddComponent<MeshRenderer>();
    floor->SetMesh("Plane");
    floor->SetSharedMaterial(arena);
    floor->transform()->SetPosition({0, 0, 10});
    floor->transform()->SetLocalScale({2, 1, 3.2f});

    // Indexed by RobotPart::material, so the order must stay body 0, dark 1, screen 2.
    Material* mats[3] = {body, dark, screen};
    for (int i = 0; i < robots; ++i) {
        GameObject* root = GameObject::Create("Robot#" + std::to_string(i));
        for (const RobotPart& p : RobotParts()) {
            GameObject* part = GameObject::Create(p.mesh, root->transform());
            part->transform()->SetLocalPosition(p.position);
            part->transform()->SetLocalScale(p.scale);
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(p.mesh);
            r->SetSharedMaterial(mats[p.material]);
            if (p.material == 2) r->material()->SetColor(ScreenColor(i));  // the robot's own screen copy
        }
        Placement at = RobotAt(i, robots, 0);
        root->transform()->SetPositionAndRotation(at.position, at.rotation);
        // Stored in robot order, as Frame finds robot i at index i; moving the root carries its
        // child parts along.
        robots_.emplace_back(root->transform());
    }

    auto icon = std::make_unique<Texture2D>(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between texels 31 and 32 and the disc has radius 30: texel (32, 32)
            // gives 0.5 and stays opaque, corner (0, 0) gives 1984.5 and drops to alpha 60.
            float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
            icon->mutablePixels()[size_t(y * 64 + x) * 4 + 3] = (dx * dx + dy * dy < 900) ? 255 : 60;
        }
    auto sprite = std::make_unique<Sprite>(Ref<Texture2D>(icon.get()));
    Ref<Sprite> iconSprite(sprite.get());
    assets_.push_back(std::move(icon));
    assets_.push_back(std::move(sprite));

    // The interface: a screen canvas whose controls land on the same pixels as the bare program's quads.
    auto* canvas = GameObject::Create("Hud")->AddComponent<Canvas>();
    Screen::SetSize(kWidth, kHeight);
    float scale = canvas->scaleFactor();
    Vector2 origin = canvas->screenOrigin();
    int n = 0;
    for (const UiItem& u : UiItems()) {
        GameObject* go = GameObject::Create("Ui" + std::to_string(n++), canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        // UiItem measures y down from the top, the canvas up from the bottom: the progress bar at
        // y 35, height 20, has its lower edge at 1170 - 55 = 1115 before origin and scale are
        // taken out.
        rt->anchoredPosition = {(u.x - origin.x) / scale, (float(kHeight) - (u.y + u.h) - origin.y) / scale};
        rt->sizeDelta = {u.w / scale, u.h / scale};
        if (u.text) {
            auto* t = go->AddComponent<Text>();
            t->text = u.text;
            t->fontSize = u.h * 0.8f / scale;
            t->bold = true;
            t->alignment = TextAnchor::MiddleCenter;
            t->color = u.color;
            continue;
        }
        auto* img = go->AddComponent<Image>();
        img->color = u.color;
        if (u.icon) img->sprite = iconSprite;
        if (u.fill < 1) {
            img->fillMethod = u.radial ? FillMethod::Radial360 : FillMethod::Horizontal;
            img->fillOrigin = u.radial ? FillOrigin::Top : FillOrigin::Left;
            img->fillAmount = u.fill;
        }
    }
    RenderSystem& rs = world_->GetSystem<RenderSystem>();
    rs.SetSurface(surface);
}

EngineScene::~EngineScene() {
    if (RenderSystem* rs = world_->FindSystem<RenderSystem>()) rs->SetSurface(nullptr);
    // Reset by hand because member order alone would destroy assets_ first, while the world's
    // renderers still used the materials.
    world_.reset();
}

// Poses come from the frame number alone, not from the previous pose, so the same number gives the
// same picture.
void EngineScene::Frame(int frame) {
    for (int i = 0; i < count_; ++i) {
        Placement at = RobotAt(i, count_, frame);
        robots_[size_t(i)]->SetPositionAndRotation(at.position, at.rotation);
    }
    world_->RunFrame(1.0 / 60);
}

}  // namespace bench
