// The robots that come for an idle player stay in sight at their closest, on the narrowest, a middle and
// the widest phone shape: neither the hand and remote drawn in the view nor the button pad (nor the
// in-game screen's buttons) covers more than a small part of any of them. A robot is held still a few
// frames before its blow would land, once it is attacking, until every hostile robot of the step is
// there; then its boxes and the covering ones are projected through the game's camera and compared
// pixel by pixel. A robot that reaches the player from a flank, wholly beside the view, draws nothing
// to cover (the player turns to it). With an OpenGL context the scene is also drawn and written as a PNG
// under the test's temporary folder, to look at (docs/screenshots/robots-at-closest.png is Map10's three,
// put side by side by tools/contactsheet with a shrink of 2).
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "checks/level_fairness.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/input/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/frame_pixels.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_surface.h"
#include "player/character.h"
#include "screens/teaching.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using Quovar::Game;

namespace {

// The most of a robot's drawn area that may lie under the hand, the remote or a control.
constexpr double kMostCovered = 0.10;
// Held this much clip time before its blow (the attack clip's Damage event): the robot walks on until
// the blow, so this is within a few centimetres of where it lands.
constexpr float kHoldBeforeBlow = 0.05f;

// Whether the robot's attack clip has played up to just before its Damage event.
bool NearlyStriking(const engine::Animator& a) {
    const engine::AnimatorController* c = a.controllerData();
    int i = c ? c->FindState("Attack") : -1;
    if (i < 0 || !a.IsInState("Attack")) return false;
    const engine::AnimatorState& attack = c->states[size_t(i)];
    for (const engine::AnimationEvent& ev : attack.events)
        if (ev.operation == "Damage") return a.normalizedTime() * attack.length >= ev.time - kHoldBeforeBlow;
    return false;
}

struct Shape {
    const char* name;
    int w, h;
};

// The first steps with the most, the fastest and the widest-spread robots that walk up to the player.
// (a crowd of four on a wide yard, two fast danger robots, sound systems beside a robot, spiders, a bridge).
const char* const kMaps[] = {"Maps/Map10", "Maps/Map16", "Maps/Map26", "Maps/Map7", "Maps/Map12"};

struct Case {
    Shape shape;
    const char* map;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.shape.name << " " << c.map;
}

using Polygon = std::vector<Vector2>;  // convex, counter-clockwise, screen pixels y up

Polygon ConvexHull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    Polygon hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

bool Inside(const Polygon& poly, Vector2 q) {
    if (poly.size() < 3) return false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return false;
    }
    return true;
}

// The screen outline of each mesh a renderer draws under `root`: its box's eight corners projected.
// A box reaching behind the camera is left out (nothing of the scene's robots or hand is).
std::vector<Polygon> ProjectedBoxes(const engine::GameObject& root, const engine::Camera& cam) {
    std::vector<Polygon> out;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->enabled() || !r->mesh()) continue;
        const engine::Bounds b = r->mesh()->bounds;
        const engine::Matrix4x4& toWorld = r->transform()->localToWorldMatrix();
        std::vector<Vector2> corners;
        bool behind = false;
        for (int i = 0; i < 8; ++i) {
            Vector3 local =
                b.center + Vector3{i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                   i & 4 ? b.extents.z : -b.extents.z};
            Vector3 s = cam.WorldToScreenPoint(toWorld.MultiplyPoint(local));
            if (s.z <= cam.nearClipPlane) behind = true;
            corners.push_back({s.x, s.y});
        }
        if (!behind) out.push_back(ConvexHull(corners));
    }
    return out;
}

Polygon FromRect(const Rect& r) {
    return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
}

class RobotsInViewTest : public testing_support::MainSceneFixture,
                         public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        engine::Screen::SetSize(c.shape.w, c.shape.h);
        std::string error;
        surface = engine::CreateOffscreenSurface(c.shape.w, c.shape.h, error);  // only for the picture
        Quovar::ResourcesManager::mapForRun = c.map;
        Quovar::Player::buttonsForRun = Quovar::ButtonsOwnedAtLevel(Quovar::FirstLevelOf(c.map));
        Quovar::Teaching::skipForRun = true;
        MainSceneFixture::SetUp();
        if (surface) world->GetSystem<engine::RenderSystem>().SetSurface(surface.get());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        if (world && surface) world->GetSystem<engine::RenderSystem>().SetSurface(nullptr);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        MainSceneFixture::TearDown();
    }
    ~RobotsInViewTest() override {
        world.reset();  // before the surface it draws on
        surface.reset();
    }

    // Plays until every hostile robot of the first step is held at its closest; returns them.
    std::vector<Quovar::Enemy*> RobotsAtTheirClosest() {
        Quovar::GameUtils::AdsManager::mode = Quovar::GameUtils::AdsMode::Instant;
        Tap("bPlay");
        EXPECT_EQ(game->state(), Game::States::Playing);
        Quovar::Step* step = game->map->currentStep();
        EXPECT_NE(step, nullptr);
        if (!step) return {};
        std::map<Quovar::Enemy*, bool> held;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frames(1);
            EXPECT_EQ(game->state(), Game::States::Playing) << "a blow landed at frame " << frame;
            if (game->state() != Game::States::Playing) return {};
            bool allHeld = true;
            for (auto& ref : step->enemies) {
                Quovar::Enemy* e = ref.get();
                if (!e || !e->isEnemy) continue;
                bool& h = held[e];
                engine::Animator* a = e->animator();
                if (!h && e->isAttacking() && a && NearlyStriking(*a)) {
                    e->DisableAll(true);  // no agent, no animation: the blow never comes
                    h = true;
                }
                if (!h) allHeld = false;
            }
            if (allHeld) break;
        }
        std::vector<Quovar::Enemy*> out;
        for (auto& [e, h] : held) {
            EXPECT_TRUE(h) << e->name() << " never came within reach";
            if (h) out.push_back(e);
        }
        return out;
    }

    std::unique_ptr<engine::GLSurface> surface;
};

TEST_P(RobotsInViewTest, NothingCoversARobotAtItsClosest) {
    std::vector<Quovar::Enemy*> robots = RobotsAtTheirClosest();
    ASSERT_FALSE(robots.empty());
    Frames(1);  // the held robots' transforms settle
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    Quovar::Character* character = player()->character.get();
    ASSERT_NE(character, nullptr);

    std::vector<Polygon> covers = ProjectedBoxes(*character->transform()->Find("Hand")->gameObject(), *cam);
    ASSERT_FALSE(covers.empty());
    // Every control a player sees in play: the pad, its keys and the in-game screen's buttons.
    engine::Transform* pad = character->transform()->Find("RemotePad/Pad");
    ASSERT_NE(pad, nullptr);
    Rect padRect;
    ASSERT_TRUE(engine::UI::GetScreenRect(*pad->gameObject(), padRect));
    covers.push_back(FromRect(padRect));
    for (auto* b : game->menuGame->GetComponentsInChildren<engine::Button>()) {
        Rect r;
        if (engine::UI::GetScreenRect(*b->gameObject(), r)) covers.push_back(FromRect(r));
    }

    const int W = GetParam().shape.w, H = GetParam().shape.h;
    int inView = 0;
    for (Quovar::Enemy* robot : robots) {
        std::vector<Polygon> boxes = ProjectedBoxes(*robot->gameObject(), *cam);
        long drawn = 0, covered = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Vector2 q{x + 0.5f, y + 0.5f};
                if (std::none_of(boxes.begin(), boxes.end(), [&](const Polygon& p) { return Inside(p, q); }))
                    continue;
                ++drawn;
                if (std::any_of(covers.begin(), covers.end(), [&](const Polygon& p) { return Inside(p, q); }))
                    ++covered;
            }
        const Vector3 at = robot->transform()->position() - character->transform()->position();
        std::printf("%s %s: %s at (%.2f, %.2f) drawn %ld px, covered %.1f %%\n", GetParam().shape.name,
                    GetParam().map, robot->name().c_str(), at.x, at.z, drawn,
                    drawn ? 100.0 * covered / drawn : 0.0);
        if (drawn == 0) continue;  // beside the view: the player turns to it
        ++inView;
        EXPECT_LE(double(covered) / drawn, kMostCovered)
            << robot->name() << " is " << 100.0 * covered / drawn << " % covered";
    }
    EXPECT_GT(inView, 0) << "no robot in sight at its closest";

    if (surface) {
        engine::Time::SetTimeScale(0);
        Frames(1);
        engine::FramePixels img;
        std::string path = ::testing::TempDir() + "robots_in_view_" + GetParam().shape.name + "_" +
                           std::string(GetParam().map).substr(5) + ".png",
                    error;
        if (world->GetSystem<engine::RenderSystem>().ReadPixels(img) && img.WritePng(path, error))
            std::printf("screenshot: %s\n", path.c_str());
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Shape s : {Shape{"9x21", 540, 1260}, Shape{"9x16", 540, 960}, Shape{"3x4", 600, 800}})
        for (const char* m : kMaps)
            out.push_back({s, m});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RobotsInViewTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.shape.name) + "_" +
                                    std::string(info.param.map).substr(5);
                         });

}  // namespace
