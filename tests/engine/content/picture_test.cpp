/*
 * Writes a tiny PNG and follows it through decoding to a Sprite, its Texture2D and a template that
 * refers to it. All the ways of asking must lead to the same objects, so pointers are compared,
 * not just contents.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "content_fixture.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "probe_classes.h"

using content_test::ContentTest;
using engine::Color;
using engine::Sprite;
using engine::Texture2D;
namespace Resources = engine::Resources;

TEST_F(ContentTest, PngDecodesToASpriteSharedByItsReferrers) {
    const unsigned char pixels[] = {255,    0, 0, 255, /**/ 0, 0,  255, 128, /**/ 0,  255, 0,  255,
                                    /**/ 0, 0, 0, 0,   10,     20, 30,  40,  /**/ 50, 60,  70, 80};
    std::filesystem::create_directories(root_ + "/Sprites");
    // Two pixels wide, three high, four bytes each, so a row is 2 * 4 = 8 bytes. Pixel (0, 2)
    // therefore starts at byte 2 * 8 = 16, with 10, 20, 30, 40. The folder must exist first, since
    // stb does not create it, and a return of 0 means the write failed.
    ASSERT_NE(stbi_write_png((root_ + "/Sprites/Icon.png").c_str(), 2, 3, 4, pixels, 2 * 4), 0);
    Write("Prefabs/Badge.json", R"({"components": [{"type": "Probe", "icon": {"asset": "Sprites/Icon"}}]})");

    engine::LogCapture log;
    Sprite* sprite = Resources::Load<Sprite>("Sprites/Icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "Icon");
    EXPECT_EQ(sprite->size().x, 2);
    EXPECT_EQ(sprite->size().y, 3);
    Texture2D* texture = sprite->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, Resources::Load<Texture2D>("Sprites/Icon"));
    EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));  // top row first
    EXPECT_EQ(texture->GetPixel(1, 0), Color(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(texture->GetPixel(0, 2), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));

    auto* badge = Resources::Load<content_test::Probe>("Prefabs/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->icon.get(), sprite);
    EXPECT_EQ(Resources::LoadAll<Sprite>("Sprites"), std::vector<Sprite*>{sprite});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
