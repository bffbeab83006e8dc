// Small geometric building blocks shared by the drawings, in drawing units.
#pragma once

#include <vector>

#include "tools/spritegen/raster.h"

namespace spritegen {

// A straight bar with round ends from a to b.
Path Capsule(Vec a, Vec b, float width);
// Points along a circular arc (degrees as Polar: 0° right, 90° down).
std::vector<Vec> ArcPoints(Vec centre, float radius, float fromDegrees, float toDegrees);
// A triangle whose tip is `length` ahead of `base` in direction `degrees`, `width` across.
Path ArrowHead(Vec base, float degrees, float length, float width);
// An arc stroke ending in an arrow head that points along the arc's direction of travel.
Path ArcArrow(Vec centre, float radius, float fromDegrees, float toDegrees, float width);
// A straight arrow from tail to tip.
Path StraightArrow(Vec tail, Vec tip, float width, float headLength, float headWidth);
// Points of an Archimedean spiral from `inner` to `outer` radius over `turns` turns.
std::vector<Vec> SpiralPoints(Vec centre, float inner, float outer, float turns, float startDegrees = 0.0f);
// Tiny deterministic random numbers so every run draws the same confetti.
class Dice {
public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    float Next();  // 0..1
    float Range(float min, float max) { return min + (max - min) * Next(); }

private:
    unsigned state_;
};

}  // namespace spritegen
