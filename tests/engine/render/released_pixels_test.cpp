// A window's renderer may drop a picture's copy in memory once it is on the GPU: the picture must go on
// drawing from the GPU copy, a change must start from a blank picture and reach the screen, and a
// renderer made later (which never had it) draws white and says so.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/content/texture.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/window/offscreen_surface.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using namespace engine;

namespace {

// ColourIn uses kH to turn the picture upside down, so each surface made here must have this size.
constexpr int kW = 540, kH = 1170;

// 8 x 4: the left half red, the right half blue, opaque.
std::vector<uint8_t> HalfRedHalfBlue() {
    std::vector<uint8_t> px(8 * 4 * 4);
    for (int i = 0; i < 32; ++i) {
        // i % 8 is the column. Columns 0 to 3 set byte 0 (red) and 4 to 7 set byte 2 (blue): pixel
        // 13 is in column 5, so byte 13 * 4 + 2 = 54 becomes 255.
        px[size_t(i) * 4 + (i % 8 < 4 ? 0 : 2)] = 255;
        px[size_t(i) * 4 + 3] = 255;
    }
    return px;
}

// The colour (0..255) of the frame drawn last at a point of `control`, fx / fy across it.
struct Rgb {
    int r, g, b;
};
Rgb ColourIn(RenderSystem& rs, GameObject* control, float fx) {
    FramePixels img;
    EXPECT_TRUE(rs.ReadPixels(img));
    Rect r;
    EXPECT_TRUE(UI::GetScreenRect(*control, r));
    // The screen rectangle counts y from the bottom and the frame's rows from the top, hence kH
    // minus the middle of the control. An fx of 0.2 falls well inside the red half and 0.8 inside
    // the blue, away from the seam where filtering mixes them.
    Color c = img.At(int(r.x + r.width * fx), int(float(kH) - (r.y + r.height * 0.5f)));
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

class ReleasedPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        surface = CreateOffscreenSurface(kW, kH, error);
        // Skipping in SetUp keeps the test body from running, so no test meets the null surface or
        // the null picture.
        if (!surface) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        Transform* screen = GameObject::Create("Hud")->AddComponent<Canvas>()->transform();
        picture = GameObject::Create("Picture", screen);
        auto* rt = picture->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = {600, 300};
        picture->AddComponent<Image>()->sprite = Ref<Sprite>(&sprite);
        render().SetSurface(surface.get());
    }
    RenderSystem& render() { return world.GetSystem<RenderSystem>(); }

    World world;
    std::unique_ptr<GLSurface> surface;
    // Must stay above `sprite`: members are built in the order of declaration, and the sprite's
    // initialiser refers to this texture.
    Texture2D texture{8, 4, HalfRedHalfBlue()};
    Sprite sprite{Ref<Texture2D>(&texture)};
    GameObject* picture = nullptr;
};

TEST_F(ReleasedPixelsTest, APictureOnTheGpuLeavesMemoryAndGoesOnDrawing) {
    // Releasing is off unless asked for, and has to be switched on before the frame that uploads
    // the picture.
    render().SetReleaseUploadedPixels(true);
    world.RunFrame(testing_support::kFrame);
    EXPECT_TRUE(texture.pixelsReleased());
    EXPECT_TRUE(texture.pixels().empty());
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0) << "nothing left to read";
    // The copy in memory is already empty here, so what these frames show can come from the GPU
    // copy alone. Two frames show that drawing does not use it up.
    for (int frame = 0; frame < 2; ++frame) {
        world.RunFrame(testing_support::kFrame);
        Rgb left = ColourIn(render(), picture, 0.2f), right = ColourIn(render(), picture, 0.8f);
        EXPECT_GT(left.r, 200);
        EXPECT_LT(left.b, 40);
        EXPECT_GT(right.b, 200);
        EXPECT_LT(right.r, 40);
    }
}

TEST_F(ReleasedPixelsTest, WithoutBeingAskedTheRendererKeepsTheCopy) {
    world.RunFrame(testing_support::kFrame);
    EXPECT_FALSE(texture.pixelsReleased());
    EXPECT_EQ(texture.pixels(), HalfRedHalfBlue());
}

TEST_F(ReleasedPixelsTest, AChangeStartsBlankReachesTheScreenAndLeavesMemoryAgain) {
    render().SetReleaseUploadedPixels(true);
    world.RunFrame(testing_support::kFrame);
    // Asking for writable pixels after a release gives a buffer of full size (128 bytes) filled
    // with zeros. The old picture does not come back, so a caller has to write each pixel it wants
    // to see.
    std::vector<uint8_t>& px = texture.mutablePixels();
    ASSERT_EQ(px.size(), size_t(8 * 4 * 4));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t v) { return v == 0; }));
    // Alpha has to be set along with green, because a blank pixel is transparent.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i + 1] = 255;
        px[i + 3] = 255;
    }
    // This one frame must upload the change and then release the memory again.
    world.RunFrame(testing_support::kFrame);
    Rgb green = ColourIn(render(), picture, 0.5f);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    EXPECT_TRUE(texture.pixelsReleased());
}

TEST_F(ReleasedPixelsTest, ARendererThatNeverHadAReleasedPictureDrawsItWhiteAndSaysSo) {
    render().SetReleaseUploadedPixels(true);
    world.RunFrame(testing_support::kFrame);
    std::string error;
    std::unique_ptr<GLSurface> other = CreateOffscreenSurface(kW, kH, error);
    ASSERT_TRUE(other) << error;
    // Starts after the first surface has drawn, so the count covers the second surface alone.
    LogCapture log;
    render().SetSurface(other.get());
    // A second frame is needed to show that the error is not repeated.
    world.RunFrame(testing_support::kFrame);
    world.RunFrame(testing_support::kFrame);
    // This point was red before. High green and blue are what tell white from the old picture.
    Rgb white = ColourIn(render(), picture, 0.2f);
    EXPECT_GT(white.b, 200);
    EXPECT_GT(white.g, 200);
    EXPECT_EQ(log.Count(LogLevel::Error, "left memory"), 1) << "said once, not every frame";
    // `other` is destroyed at the end of this test, before the fixture's world, so the renderer
    // must let go of it first.
    render().SetSurface(nullptr);
}

}  // namespace
