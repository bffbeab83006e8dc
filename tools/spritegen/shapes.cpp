/*
 * Builds bars, arcs, arrows and spirals as paths or point lists, without touching a canvas. Arrows
 * put a stroked shaft and a triangle into one path, whose pieces merge under the default Union
 * fill. Directions are in Polar's degrees, which grow clockwise on screen.
 */
#include "tools/spritegen/shapes.h"

#include <cmath>

namespace spritegen {

Path Capsule(Vec a, Vec b, float width) {
    return StrokeLine({a, b}, false, width);
}

std::vector<Vec> ArcPoints(Vec centre, float radius, float fromDegrees, float toDegrees) {
    Path p;
    p.ArcTo(centre, radius, fromDegrees, toDegrees);
    return p.contours().front().points;
}

Path ArrowHead(Vec base, float degrees, float length, float width) {
    const Vec tip = Polar(base, length, degrees);
    return Path().Polygon(
        {tip, Polar(base, width * 0.5f, degrees + 90.0f), Polar(base, width * 0.5f, degrees - 90.0f)});
}

Path ArcArrow(Vec centre, float radius, float fromDegrees, float toDegrees, float width) {
    Path out = StrokeLine(ArcPoints(centre, radius, fromDegrees, toDegrees), false, width, Cap::Butt);
    // The tangent is a quarter turn from the radius: an arc from -50 to 230 ends heading 320, up
    // and to the right.
    const float heading = toDegrees + (toDegrees > fromDegrees ? 90.0f : -90.0f);
    out.Add(ArrowHead(Polar(centre, radius, toDegrees), heading, width * 1.25f, width * 2.2f));
    return out;
}

Path StraightArrow(Vec tail, Vec tip, float width, float headLength, float headWidth) {
    const Vec d = tip - tail;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    // The shaft stops headLength short of the tip: 100 units with a 30-unit head put base 70%
    // along. Tail and tip must differ, since len divides.
    const Vec base = tail + d * ((len - headLength) / len);
    Path out = StrokeLine({tail, base}, false, width, Cap::Round);
    out.Add(ArrowHead(base, degrees, headLength, headWidth));
    return out;
}

std::vector<Vec> SpiralPoints(Vec centre, float inner, float outer, float turns, float startDegrees) {
    std::vector<Vec> points;
    // The + 2 keeps the divisor n above zero even for turns = 0.
    const int n = static_cast<int>(turns * 96.0f) + 2;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        points.push_back(Polar(centre, inner + (outer - inner) * t, startDegrees + 360.0f * turns * t));
    }
    return points;
}

float Dice::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits over 2^24 fit a float exactly, so the result stays below 1.
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace spritegen
