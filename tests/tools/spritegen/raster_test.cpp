/*
 * Checks the rasteriser against results that can be worked out by hand. The shape and stroke tests
 * compare a mask's summed coverage with the area known from geometry, with a tolerance for curves
 * and edges. The other tests read single pixels or gradient colours whose exact value follows from
 * the drawing.
 */
#include "tools/spritegen/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace spritegen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct AreaCase {
    const char* name;
    Path path;
    double area;
};

TEST(Raster, CoverageMatchesTheAreaOfTheShape) {
    // The rounded rectangle loses (4 − π)·r² at its corners. The triangle is half the cross
    // product of the edges (100, 20) and (30, 90), which is 4200. The last rectangle reaches from
    // −20 to 40 and from 100 to 160, of which the 128-pixel mask keeps 40 × 28.
    const AreaCase cases[] = {
        {"off-grid circle", Path().Circle({64.3f, 60.7f}, 40), kPi * 40 * 40},
        {"small circle", Path().Circle({20.5f, 20.25f}, 3), kPi * 3 * 3},
        {"ellipse", Path().Ellipse({64, 64}, 50, 20), kPi * 50 * 20},
        {"rounded rectangle", Path().RoundRect(10.2f, 20.6f, 90, 60, 16), 90.0 * 60 - (4 - kPi) * 16 * 16},
        {"triangle", Path().Polygon({{10, 10}, {110, 30}, {40, 100}}), 0.5 * std::fabs(100 * 90 - 30 * 20)},
        {"rectangle half outside", Path().Rect(-20, 100, 60, 60), 40.0 * 28},
    };
    for (const AreaCase& c : cases) {
        const double area = Mask::Fill(c.path, 128, 128).Area();
        EXPECT_NEAR(area, c.area, c.area * 0.01) << c.name;
    }
}

TEST(Raster, EdgesOnThePixelGridAreSharpAndHalfPixelEdgesAreHalfCovered) {
    // Spans x 4 to 12 and y 4 to 10.5, so column 11 is the last full one and row 10 is covered by
    // half.
    const Mask mask = Mask::Fill(Path().Rect(4, 4, 8, 6.5f), 16, 16);
    EXPECT_FLOAT_EQ(mask.at(3, 5), 0.0f);
    EXPECT_FLOAT_EQ(mask.at(4, 5), 1.0f);
    EXPECT_FLOAT_EQ(mask.at(11, 5), 1.0f);
    EXPECT_FLOAT_EQ(mask.at(12, 5), 0.0f);
    EXPECT_FLOAT_EQ(mask.at(6, 10), 0.5f);
    EXPECT_FLOAT_EQ(mask.at(6, 11), 0.0f);
}

TEST(Raster, FillRulesTreatOverlapsAndHoles) {
    // Two overlapping squares, the second drawn in the opposite direction; 20×20 overlap.
    Path squares;
    // Each square has an area of 1600. In the overlap the opposite windings add up to zero and two
    // outlines are crossed, so both NonZero and EvenOdd leave it empty, while Union counts it
    // once.
    squares.Polygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}})
        .Polygon({{30, 30}, {30, 70}, {70, 70}, {70, 30}});
    EXPECT_NEAR(Mask::Fill(squares, 80, 80, FillRule::Union).Area(), 2 * 1600 - 400, 1.0);
    EXPECT_NEAR(Mask::Fill(squares, 80, 80, FillRule::NonZero).Area(), 2 * 1600 - 2 * 400, 1.0);
    EXPECT_NEAR(Mask::Fill(squares, 80, 80, FillRule::EvenOdd).Area(), 2 * 1600 - 2 * 400, 1.0);

    Path ring;
    // A point in the inner circle lies within both outlines: EvenOdd makes it a hole, Union fills
    // it.
    ring.Circle({40, 40}, 30).Circle({40, 40}, 15);
    EXPECT_NEAR(Mask::Fill(ring, 80, 80, FillRule::EvenOdd).Area(), kPi * (900 - 225), kPi * 675 * 0.01);
    EXPECT_NEAR(Mask::Fill(ring, 80, 80, FillRule::Union).Area(), kPi * 900, kPi * 900 * 0.01);
}

TEST(Raster, StrokesCoverTheirBandWithoutGapsOrDoubleCounting) {
    // A closed square stroked with round joins covers 8·s·r + (π − 4)·r² around its outline.
    const float s = 60, r = 6;
    const Path outline = Path().Rect(30, 30, s, s);
    // The outer edge encloses s² + 4·s·r + π·r² and the inner one (s − 2r)²; their difference is
    // this formula, here about 2849.
    const double expected = 8 * s * r + (kPi - 4) * r * r;
    EXPECT_NEAR(Mask::Fill(Stroke(outline, 2 * r), 128, 128).Area(), expected, expected * 0.01);

    // A circle's stroke is an annulus: every gentle join must close its wedge.
    const Path circle = Path().Circle({64, 64}, 40);
    // The stroke of width 12 reaches 6 to each side of radius 40.
    const double annulus = kPi * (46.0 * 46 - 34.0 * 34);
    const Mask band = Mask::Fill(Stroke(circle, 12), 128, 128);
    EXPECT_NEAR(band.Area(), annulus, annulus * 0.01);
    EXPECT_FLOAT_EQ(band.at(64 + 40, 64), 1.0f);
    EXPECT_FLOAT_EQ(band.at(64, 64), 0.0f);

    // Round caps add a half disc at each end; butt caps end flush.
    const std::vector<Vec> bar = {{20, 40}, {100, 40}};
    // The bar is 80 long and 10 wide, and the two half discs have radius 5.
    EXPECT_NEAR(Mask::Fill(StrokeLine(bar, false, 10, Cap::Round), 128, 128).Area(), 800 + kPi * 25, 8.0);
    EXPECT_NEAR(Mask::Fill(StrokeLine(bar, false, 10, Cap::Butt), 128, 128).Area(), 800, 1.0);
}

TEST(Raster, CanvasPaintsSourceOverThroughItsTransform) {
    Canvas canvas(8, 8);
    canvas.SetTransform(Affine::Scale(2, 2));
    canvas.Fill(Path().Rect(0, 0, 2, 4), Hex(0x0000FF));  // pixels x 0..3, y 0..7
    // Half-opaque red over opaque blue gives 0.5 of each with alpha 1. Where nothing lies beneath,
    // red reads back as 1.0 with alpha 0.5, so Pixel returns colour not multiplied by alpha.
    canvas.Fill(Path().Rect(0, 0, 4, 4), Hex(0xFF0000, 0.5f));
    const Rgba mixed = canvas.Pixel(1, 1);
    EXPECT_NEAR(mixed.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-4f);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-4f);
    const Rgba redOnly = canvas.Pixel(6, 6);
    EXPECT_NEAR(redOnly.r, 1.0f, 1e-4f);
    EXPECT_NEAR(redOnly.a, 0.5f, 1e-4f);

    canvas.SetTransform({});
    // The mask is in pixels and covers rows 0 to 3, so row 6 keeps its paint.
    canvas.Erase(Mask::Fill(Path().Rect(0, 0, 8, 4), 8, 8));
    EXPECT_FLOAT_EQ(canvas.Pixel(1, 1).a, 0.0f);
    EXPECT_NEAR(canvas.Pixel(1, 6).a, 1.0f, 1e-4f);
}

TEST(Raster, GradientsRampBetweenTheirStopsInDrawingUnits) {
    const Paint linear = Paint::Linear({0, 0}, {100, 0}, {{0.0f, Hex(0x000000)}, {1.0f, Hex(0xFFFFFF)}});
    // Points before the first stop or past the last take that stop's colour, and y has no effect
    // on a horizontal ramp.
    EXPECT_NEAR(linear.At({-10, 5}).r, 0.0f, 1e-5f);
    EXPECT_NEAR(linear.At({25, 40}).r, 0.25f, 1e-5f);
    EXPECT_NEAR(linear.At({150, 0}).r, 1.0f, 1e-5f);
    const Paint radial =
        Paint::Radial({50, 50}, 20, {{0.0f, Hex(0xFF0000)}, {0.5f, Hex(0x00FF00)}, {1.0f, Hex(0x0000FF)}});
    // Distance 10 of radius 20 lands on the middle stop; 15 is halfway from there to the blue one.
    EXPECT_NEAR(radial.At({50, 60}).g, 1.0f, 1e-5f);
    EXPECT_NEAR(radial.At({50, 65}).b, 0.5f, 1e-5f);

    // Painted through a transform, the gradient follows the shape, not the pixels.
    Canvas canvas(40, 4);
    canvas.SetTransform(Affine::Scale(4, 4));
    canvas.Fill(Path().Rect(0, 0, 10, 1),
                Paint::Linear({0, 0}, {10, 0}, {{0.0f, Hex(0x000000)}, {1.0f, Hex(0xFFFFFF)}}));
    // The centre of pixel 19 is at 19.5, which is 4.875 in drawing units, or 0.4875 along the
    // ramp.
    EXPECT_NEAR(canvas.Pixel(19, 1).r, 19.5f / 40.0f, 1e-4f);
}

}  // namespace
}  // namespace spritegen
