/*
 * Turns paths into shaded cartoon parts by combining coverage masks and painting them in layers.
 * Toon lays down ink first, then Body adds the gradient and the rim effects; the ink also covers
 * the shape's interior, so this order matters. Shading bands come from comparing a shape with
 * shifted copies of itself, and an optional clip mask limits where the paint lands.
 */
#include "tools/spritegen/toon.h"

#include <algorithm>

namespace spritegen {
namespace {

// Rim shading distances, in drawing units.
constexpr float kShadeDepth = 7.0f;
// The shine lies between two copies shifted by these distances, so along a straight upper or left
// edge it starts 4 units in and is 5 wide.
constexpr float kShineFrom = 4.0f;
constexpr float kShineTo = 9.0f;

// A positive d moves the shape down and to the right, a negative one up and to the left.
Path Shifted(const Path& shape, float d) {
    return shape.Transformed(Affine::Translate(d, d));
}

}  // namespace

void Outline(Canvas& canvas, const Path& shape, float width, Rgba ink) {
    Mask mask = canvas.MaskOf(shape);
    // Half of a stroke falls inside the edge, hence the doubling: a width of 8 needs a 16-unit
    // stroke to show 8 outside.
    mask.Union(canvas.MaskOf(Stroke(shape, width * 2.0f)));
    canvas.Fill(mask, ink);
}

void Body(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip) {
    BaseFill(canvas, shape, colour, clip);
    Rim(canvas, shape, colour, clip);
}

void BaseFill(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip) {
    Vec min, max;
    shape.Bounds(min, max);
    Mask body = canvas.MaskOf(shape);
    if (clip) body.Intersect(*clip);
    // The gradient spans the whole shape's bounds even when a clip is given, so clipping never
    // shifts the colours.
    canvas.Fill(body, Paint::Linear(min, {min.x, max.y},
                                    {{0.0f, Lighter(colour, 0.16f)}, {1.0f, Darker(colour, 0.06f)}}));
}

void Rim(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip) {
    Vec min, max;
    shape.Bounds(min, max);
    Mask body = canvas.MaskOf(shape);
    if (clip) body.Intersect(*clip);

    // The rim in shadow: points whose neighbour down and to the right is already outside.
    Mask shade = body;
    shade.Subtract(canvas.MaskOf(Shifted(shape, -kShadeDepth)));
    // The slight transparency lets a pattern below show through the shadow.
    canvas.Fill(shade, WithAlpha(Darker(colour, 0.28f), 0.9f));

    // The shine: a band just inside the upper left edge, fading away from that corner.
    Mask shine = body;
    shine.Intersect(canvas.MaskOf(Shifted(shape, kShineFrom)));
    shine.Subtract(canvas.MaskOf(Shifted(shape, kShineTo)));
    // The fade is sized by the longer side: a 100-unit square has a radius of 110, so the shine is
    // gone before the far corner, 141 away.
    const float reach = std::max(max.x - min.x, max.y - min.y);
    canvas.Fill(shine, Paint::Radial(min, reach * 1.1f,
                                     {{0.0f, WithAlpha(palette::kWhite, 0.75f)},
                                      {0.55f, WithAlpha(palette::kWhite, 0.45f)},
                                      {1.0f, WithAlpha(palette::kWhite, 0.0f)}}));
}

void Toon(Canvas& canvas, const Path& shape, Rgba colour, float outline) {
    Outline(canvas, shape, outline);
    Body(canvas, shape, colour);
}

void InkLine(Canvas& canvas, const std::vector<Vec>& points, float width, Rgba ink) {
    // The round caps reach half the width beyond the first and last points.
    canvas.Fill(StrokeLine(points, false, width), ink);
}

void Glint(Canvas& canvas, Vec centre, float rx, float ry, float degrees, float alpha) {
    // Shaped around the origin so that the rotation turns the oval about its own centre.
    const Path oval = Path()
                          .Ellipse({0, 0}, rx, ry)
                          .Transformed(Affine::Translate(centre.x, centre.y) * Affine::Rotate(degrees));
    canvas.Fill(oval, WithAlpha(palette::kWhite, alpha));
}

void Sparkle(Canvas& canvas, Vec centre, float size, Rgba colour) {
    Path p;
    // The curve controls sit almost at the centre, about 1 unit off for size 16, which pulls the
    // sides inwards and leaves four thin points.
    const float w = size * 0.22f;
    p.MoveTo({centre.x, centre.y - size})
        .QuadTo({centre.x + w * 0.3f, centre.y - w * 0.3f}, {centre.x + size, centre.y})
        .QuadTo({centre.x + w * 0.3f, centre.y + w * 0.3f}, {centre.x, centre.y + size})
        .QuadTo({centre.x - w * 0.3f, centre.y + w * 0.3f}, {centre.x - size, centre.y})
        .QuadTo({centre.x - w * 0.3f, centre.y - w * 0.3f}, {centre.x, centre.y - size})
        .Close();
    canvas.Fill(p, colour);
}

}  // namespace spritegen
