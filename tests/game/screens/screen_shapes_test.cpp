// The shipped screens drawn offscreen on three phone shapes (9:21, 16:9 at 360 x 640, 3:4): the full-screen
// panels dim every pixel up to the screen's edges, the in-game remote pad adds nothing under the home, win
// and lose screens and takes none of their taps, and nothing of the home screen shows through the skin
// screen. Each frame is also written as a PNG under the test's temporary folder, to look at.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/render/frame_pixels.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_surface.h"
#include "player/character.h"
#include "player/player.h"
#include "player/remote_button.h"
#include "screens/menu_home.h"
#include "screens/menu_win.h"
#include "screens/playing_only_canvas.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using engine::Rect;
using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

struct Shape {
    const char* name;
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name << " " << s.w << "x" << s.h;
}

// A luma the backdrops cannot visibly darken further.
constexpr int kNearBlack = 24;

int Luma(const engine::Color& c) {
    return int(std::lround((c.r * 0.3f + c.g * 0.6f + c.b * 0.1f) * 255));
}

int Channel(float v) {
    return int(std::lround(v * 255));
}

class ScreenShapesTest : public testing_support::MainSceneFixture,
                         public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().w, GetParam().h);
        std::string error;
        surface = engine::CreateOffscreenSurface(GetParam().w, GetParam().h, error);
        if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        MainSceneFixture::SetUp();
        world->GetSystem<engine::RenderSystem>().SetSurface(surface.get());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        if (world) world->GetSystem<engine::RenderSystem>().SetSurface(nullptr);
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        MainSceneFixture::TearDown();
    }
    ~ScreenShapesTest() override {
        world.reset();  // before the surface it draws on
        surface.reset();
    }

    int W() const { return GetParam().w; }
    int H() const { return GetParam().h; }

    // Draws one frame with the game's clock stopped (nothing moves between compared frames) and reads it.
    engine::FramePixels Draw(const std::string& shotName = "") {
        engine::Time::SetTimeScale(0);
        Frames(1);
        engine::FramePixels img;
        EXPECT_TRUE(world->GetSystem<engine::RenderSystem>().ReadPixels(img));
        if (!shotName.empty()) {
            std::string path = ::testing::TempDir() + "screens_" + GetParam().name + "_" + shotName + ".png",
                        error;
            if (img.WritePng(path, error)) std::printf("screenshot: %s\n", path.c_str());
        }
        return img;
    }
    engine::Canvas* ScreensCanvas() {
        return game->menuHome->transform()->parent()->gameObject()->GetComponent<engine::Canvas>();
    }
    std::vector<engine::Canvas*> PadCanvases() {
        std::vector<engine::Canvas*> out;
        for (auto* pad :
             Quovar::QVBehaviour::PLAYER->GetComponentsInChildren<Quovar::PlayingOnlyCanvas>(true))
            out.push_back(pad->GetComponent<engine::Canvas>());
        return out;
    }

    // Every pixel of the left and right columns, from 2% to 98% of the height, is darker with the
    // screen drawn than without it: the screen's backdrop reaches both edges. A pixel already about as
    // dark as the backdrop (the remote's shaded side at the edge) tells nothing and is passed over.
    void ExpectEdgesDimmed(const char* screen) {
        engine::FramePixels shown = Draw(screen);
        ScreensCanvas()->SetEnabled(false);
        engine::FramePixels bare = Draw();
        ScreensCanvas()->SetEnabled(true);
        int undimmed = 0, first = -1;
        for (int y = H() / 50; y < H() - H() / 50; ++y)
            for (int x : {0, W() - 1}) {
                int with = Luma(shown.At(x, y)), without = Luma(bare.At(x, y));
                if (without > kNearBlack && with > without * 0.9f) {
                    if (first < 0) first = y;
                    ++undimmed;
                }
            }
        EXPECT_EQ(undimmed, 0) << screen << ": edge pixels not dimmed, the first on row " << first;
    }

    // The pad adds no pixel under the screen: the frame is the same with its canvases switched off by hand.
    void ExpectPadAddsNothing(const char* screen, const std::vector<Rect>& padRects) {
        engine::FramePixels shown = Draw();
        std::vector<bool> was;
        for (auto* c : PadCanvases())
            was.push_back(c->enabled()), c->SetEnabled(false);
        engine::FramePixels without = Draw();
        size_t i = 0;
        for (auto* c : PadCanvases())
            c->SetEnabled(was[i++]);
        int differing = 0;
        for (const Rect& r : padRects)
            for (int y = H() - int(r.yMax()); y < H() - int(r.y); y += 2)
                for (int x = int(r.x); x < int(r.xMax()); x += 2) {
                    engine::Color a = shown.At(x, y), b = without.At(x, y);
                    if (std::abs(Channel(a.r) - Channel(b.r)) > 2 ||
                        std::abs(Channel(a.g) - Channel(b.g)) > 2 ||
                        std::abs(Channel(a.b) - Channel(b.b)) > 2)
                        ++differing;
                }
        EXPECT_EQ(differing, 0) << screen << ": the remote pad shows under the screen";
    }

    // A tap on any of the pad's keys lands on the screen, never on the pad.
    void ExpectTapsReachTheScreen(const char* screen, const std::vector<Rect>& padRects) {
        for (const Rect& r : padRects) {
            engine::UIHit hit = engine::UI::Raycast(r.center());
            EXPECT_FALSE(hit.button && hit.button->GetComponent<Quovar::RemoteButton>())
                << screen << ": a pad key takes the tap at " << r.center().x << ", " << r.center().y;
        }
    }

    void ExpectTopmostAt(const char* control) {
        engine::GameObject* go = engine::UI::FindControl(control);
        ASSERT_NE(go, nullptr) << control;
        Rect r;
        ASSERT_TRUE(engine::UI::GetScreenRect(*go, r));
        EXPECT_EQ(engine::UI::Raycast(r.center()).button, go->GetComponent<engine::Button>()) << control;
    }

    std::unique_ptr<engine::GLSurface> surface;
};

TEST_P(ScreenShapesTest, PanelsCoverTheScreenAndThePadStaysOutOfTheScreens) {
    AdsManager::mode = AdsMode::Instant;
    // Where the pad's keys are, read while it shows in play.
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    std::vector<Rect> padRects;
    for (auto* key :
         Quovar::QVBehaviour::PLAYER->character->GetComponentsInChildren<Quovar::RemoteButton>()) {
        Rect r;
        ASSERT_TRUE(engine::UI::GetScreenRect(*key->gameObject(), r));
        padRects.push_back(r);
    }
    ASSERT_EQ(padRects.size(), 14u);
    Draw("playing");
    engine::UIHit padHit = engine::UI::Raycast(padRects[0].center());
    ASSERT_NE(padHit.button, nullptr) << "in play the pad takes its taps";
    EXPECT_NE(padHit.button->GetComponent<Quovar::RemoteButton>(), nullptr)
        << "in play the pad takes its taps";
    Tap("bBack");
    engine::Time::SetTimeScale(1);
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Home);

    ExpectEdgesDimmed("home");
    ExpectPadAddsNothing("home", padRects);
    ExpectTapsReachTheScreen("home", padRects);
    ExpectTopmostAt("bPlay");

    // The skin screen hides the home screen whole: the same frame without the home title.
    engine::Time::SetTimeScale(1);
    Tap("bSkin");
    Frames(2);
    auto* home = static_cast<Quovar::MenuHome*>(game->menuHome.get());
    engine::Transform* titleTransform = home->transform()->Find("Title");
    ASSERT_NE(titleTransform, nullptr);
    engine::GameObject* title = titleTransform->gameObject();
    Rect titleRect;
    ASSERT_TRUE(engine::UI::GetScreenRect(*title, titleRect));
    engine::FramePixels skins = Draw("skins");
    title->SetActive(false);
    engine::FramePixels noTitle = Draw();
    title->SetActive(true);
    int through = 0;
    for (int y = H() - int(titleRect.yMax()); y < H() - int(titleRect.y); ++y)
        for (int x = std::max(0, int(titleRect.x)); x < std::min(W(), int(titleRect.xMax())); ++x)
            if (std::abs(Luma(skins.At(x, y)) - Luma(noTitle.At(x, y))) > 1) ++through;
    EXPECT_EQ(through, 0) << "the home title shows through the skin screen";
    ExpectEdgesDimmed("skins");
    engine::Time::SetTimeScale(1);
    home->menuSkin->SetActive(false);
    Frames(1);

    // Win (a skipped level), then lose.
    Tap("bPlay");
    Tap("bSkip");
    engine::Time::SetTimeScale(1);
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    ExpectEdgesDimmed("win");
    ExpectPadAddsNothing("win", padRects);
    ExpectTapsReachTheScreen("win", padRects);
    ExpectTopmostAt("bNext");

    engine::Time::SetTimeScale(1);
    Tap("bNext");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Home);
    Tap("bPlay");
    game->Lose();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Lose);
    ExpectEdgesDimmed("lose");
    ExpectPadAddsNothing("lose", padRects);
    ExpectTapsReachTheScreen("lose", padRects);
    ExpectTopmostAt("bRetry");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         ::testing::Values(Shape{"9x21", 540, 1260}, Shape{"16x9", 360, 640},
                                           Shape{"3x4", 600, 800}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
