// The contact sheet: each picture shrunk into its own cell, in reading order, the rest background.
#include <gtest/gtest.h>

#include "tools/contactsheet/sheet.h"

namespace {

engine::FramePixels Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    engine::FramePixels p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i)
        p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

std::array<int, 3> Rgb(const engine::FramePixels& p, int x, int y) {
    const size_t at = (size_t(y) * size_t(p.width) + size_t(x)) * 4;
    return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
}

TEST(ContactSheet, PicturesShrinkIntoCellsInReadingOrder) {
    // Three pictures in two columns: red, green on the first row, a blue one half as tall below.
    engine::FramePixels striped = Solid(4, 4, 255, 0, 0);
    for (int x = 0; x < 4; x += 2)  // one black column in each 2 x 2 block: shrinks to half red
        for (int y = 0; y < 4; ++y)
            std::fill_n(striped.rgba.begin() + (y * 4 + x) * 4, 3, 0);
    const engine::FramePixels sheet =
        contactsheet::Compose({striped, Solid(4, 4, 0, 255, 0), Solid(4, 2, 0, 0, 255)}, 2, 2, 1);
    ASSERT_EQ(sheet.width, 1 + 2 * (2 + 1));
    ASSERT_EQ(sheet.height, 1 + 2 * (2 + 1));
    EXPECT_EQ(Rgb(sheet, 1, 1), (std::array<int, 3>{127, 0, 0})) << "a block's mean";
    EXPECT_EQ(Rgb(sheet, 4, 2), (std::array<int, 3>{0, 255, 0})) << "second cell, right of the gap";
    EXPECT_EQ(Rgb(sheet, 2, 4), (std::array<int, 3>{0, 0, 255})) << "second row";
    EXPECT_EQ(Rgb(sheet, 2, 5), (std::array<int, 3>{24, 26, 34})) << "below the short picture: background";
    EXPECT_EQ(Rgb(sheet, 3, 1), (std::array<int, 3>{24, 26, 34})) << "the gap";
    EXPECT_TRUE(contactsheet::Compose({}, 2, 2, 1).empty());
}

}  // namespace
