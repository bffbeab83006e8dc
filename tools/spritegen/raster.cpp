/*
 * Turns vector outlines into antialiased coverage, paints that onto a float canvas and saves it as
 * a PNG. Curves become short straight pieces as soon as they are added to a path, so transforming,
 * stroking and filling work on plain points. A canvas applies its current transform when it makes
 * a mask from a path; masks of equal size can then be combined, and a paint is looked up per
 * covered pixel in the untransformed units. Canvas pixels are held with colour already multiplied
 * by alpha, and are divided back just before they are written.
 */
#include "tools/spritegen/raster.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/base/log.h"

namespace spritegen {
namespace {

// Angles in this code are degrees; y grows downwards, so rising angles turn clockwise on screen: 0
// points right and 90 points down.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
// Curves are cut into pieces at most this long and, for arcs, turning at most this much per piece:
// the length keeps big shapes smooth when scaled up, the angle keeps small circles round (a full
// circle gets at least 48 sides, whose area is within 0.3% of the circle's).
constexpr float kFlattenStep = 1.5f;
constexpr float kFlattenDegrees = 7.5f;
// 4 by 4 samples make each one worth 1/16, which a float holds exactly, so a fully covered pixel
// sums to exactly 1.
constexpr int kSamples = 4;  // per axis and pixel

// The stricter of the two limits wins. A full circle of radius 10 is 62.8 long, asking for 42
// pieces by length but 48 by angle, so it gets 48. A half circle of radius 58 gets 122 by length
// against 24 by angle. The clamp gives even a zero-length curve 8 pieces and stops huge ones at
// 4096.
int SegmentsFor(float length, float sweepDegrees = 0.0f) {
    const float pieces = std::max(length / kFlattenStep, std::fabs(sweepDegrees) / kFlattenDegrees);
    return std::clamp(static_cast<int>(std::ceil(pieces)), 8, 4096);
}

// Shoelace sum, wrapping from the last point to the first. The sign tells which way the contour
// runs: right, down, left, up (clockwise on screen) is positive. Fewer than three points give
// zero.
float SignedArea(const std::vector<Vec>& points) {
    double area = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vec& p = points[i];
        const Vec& q = points[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(area * 0.5);
}

float Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// One sloping side of a contour, stored top to bottom whichever way it was drawn; direction
// remembers the drawn way, reversed if Fill flips the contour. Horizontal sides are left out,
// since dxdy would divide by zero.
struct Edge {
    float yTop, yBottom;  // yTop < yBottom
    float xAtTop, dxdy;
    int direction;  // +1 when the contour runs down
};

struct Crossing {
    float x;
    int direction;
};

// Fully transparent pixels next to the art take the average colour of their visible neighbours,
// so a filtered (straight-alpha) sprite fades out in its own colour instead of a black fringe.
void BleedEdges(std::vector<unsigned char>& rgba, int width, int height) {
    // Each pass carries colour one pixel further out, so two passes make a border two pixels wide.
    constexpr int kPasses = 2;
    std::vector<bool> seen(rgba.size() / 4);
    for (std::size_t i = 0; i < seen.size(); ++i)
        seen[i] = rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        // Both copies are taken before the pass starts so that pixels filled during it don't feed
        // their neighbours. Without them, colour would run on along the scan direction in a single
        // pass.
        const std::vector<unsigned char> source = rgba;
        const std::vector<bool> before = seen;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (before[i]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::size_t j = static_cast<std::size_t>(ny) * width + nx;
                        if (!before[j]) continue;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += source[j * 4 + k];
                        ++count;
                    }
                }
                if (count == 0) continue;
                // Just the three colour bytes are written. Alpha stays 0, so the picture looks the
                // same until it is filtered.
                for (int k = 0; k < 3; ++k)
                    rgba[i * 4 + k] = static_cast<unsigned char>(sum[k] / count);
                seen[i] = true;
            }
        }
    }
}

}  // namespace

Vec Polar(Vec centre, float radius, float degrees) {
    return {centre.x + radius * std::cos(degrees * kDegrees),
            centre.y + radius * std::sin(degrees * kDegrees)};
}

// The colour is 0xRRGGBB with alpha given apart; bits above the low 24 are ignored. 0x8A8A96 gives
// 138/255, 138/255 and 150/255.
Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Blends all four channels, alpha included, and doesn't clamp t, so values outside 0 to 1
// overshoot.
Rgba Mix(Rgba from, Rgba to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// Mixing with opaque white would also pull alpha towards 1, so the original alpha is put back.
Rgba Lighter(Rgba c, float t) {
    return WithAlpha(Mix(c, {1, 1, 1, 1}, t), c.a);
}
Rgba Darker(Rgba c, float t) {
    return WithAlpha(Mix(c, {0, 0, 0, 1}, t), c.a);
}
Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Solves the 2×2 part by its determinant, then finds the offset that undoes tx and ty. A scale of
// 2 with tx = 10 inverts to a scale of 0.5 with tx = -5. A matrix that squashes the plane flat has
// no inverse and yields a default-constructed Affine instead of dividing by almost zero.
Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Affine m;
    m.a = d * inv;
    m.b = -b * inv;
    m.c = -c * inv;
    m.d = a * inv;
    // Uses the inverted a, b, c and d, so these two lines must come after them.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

Affine Affine::Translate(float x, float y) {
    return {1, 0, 0, 1, x, y};
}
Affine Affine::Scale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

// Read the product from right to left: move the pivot to the origin, turn, move it back. The pivot
// itself stays where it was.
Affine Affine::Rotate(float degrees, Vec about) {
    const float cs = std::cos(degrees * kDegrees);
    const float sn = std::sin(degrees * kDegrees);
    Affine r{cs, sn, -sn, cs, 0, 0};
    return Translate(about.x, about.y) * r * Translate(-about.x, -about.y);
}

// The right-hand transform acts first. Translate(10, 0) * Scale(2, 2) takes x = 3 to 16, while the
// opposite order takes it to 26.
Affine operator*(const Affine& o, const Affine& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

// ---------------------------------------------------------------------------------------------- Path

Path::Contour& Path::Open() {
    // Drawing goes on in the last contour while it is open. After Close, or after a ready-made
    // closed shape such as an ellipse, the next point begins a new contour. The reference points
    // into contours_, so adding another contour can invalidate it.
    if (contours_.empty() || contours_.back().closed) contours_.push_back({});
    return contours_.back();
}

// An earlier open contour is left open: filling still joins its ends, but stroking leaves the gap.
Path& Path::MoveTo(Vec p) {
    contours_.push_back({{p}, false});
    return *this;
}

Path& Path::LineTo(Vec p) {
    Open().points.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vec control, Vec p) {
    Contour& c = Open();
    // With no current point, the curve starts at its control point.
    if (c.points.empty()) c.points.push_back(control);
    // A copy, not a reference, because the push_back calls below may move the points. The loop
    // starts at 1 since this point is already in the contour.
    const Vec s = c.points.back();
    // The way round through the control point is never shorter than the curve, so pieces come out
    // no longer than intended unless the cap of 4096 is hit. From (56,124) by (128,112) to
    // (200,124) that is about 146, giving 98 pieces.
    const int n = SegmentsFor(Length(control - s) + Length(p - control));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float u = 1.0f - t;
        c.points.push_back(s * (u * u) + control * (2 * u * t) + p * (t * t));
    }
    return *this;
}

// Works like QuadTo, with the cubic weights and the length measured through both control points.
Path& Path::CubicTo(Vec c1, Vec c2, Vec p) {
    Contour& c = Open();
    if (c.points.empty()) c.points.push_back(c1);
    const Vec s = c.points.back();
    const int n = SegmentsFor(Length(c1 - s) + Length(c2 - c1) + Length(p - c2));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float u = 1.0f - t;
        c.points.push_back(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}

// Adds both end points, so a straight side links the current point to the start of the arc. If
// they coincide, the repeated point does no harm: Fill skips the zero-length side and StrokeLine
// drops the duplicate. A toDegrees below fromDegrees runs the arc the other way.
Path& Path::ArcTo(Vec centre, float radius, float fromDegrees, float toDegrees) {
    Contour& c = Open();
    const float sweep = toDegrees - fromDegrees;
    const int n = SegmentsFor(std::fabs(sweep) * kDegrees * radius, sweep);
    for (int i = 0; i <= n; ++i) {
        c.points.push_back(Polar(centre, radius, fromDegrees + sweep * static_cast<float>(i) / n));
    }
    return *this;
}

// Sets a flag and adds no point; users of the contour wrap from the last point to the first.
Path& Path::Close() {
    if (!contours_.empty()) contours_.back().closed = true;
    return *this;
}

Path& Path::Circle(Vec centre, float radius) {
    return Ellipse(centre, radius, radius);
}

// Adds its own closed contour and never touches one still being drawn. The step count comes from
// the larger radius, and the first point isn't repeated at the end.
Path& Path::Ellipse(Vec centre, float rx, float ry) {
    Contour c;
    const int n = SegmentsFor(2.0f * std::numbers::pi_v<float> * std::max(rx, ry), 360.0f);
    for (int i = 0; i < n; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        c.points.push_back({centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)});
    }
    c.closed = true;
    contours_.push_back(std::move(c));
    return *this;
}

Path& Path::Rect(float x, float y, float w, float h) {
    return Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::RoundRect(float x, float y, float w, float h, float radius) {
    // Half the shorter side is the largest radius that fits, giving a pill shape. Width and height
    // must not be negative, as clamp needs its limits in order.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0.0f) return Rect(x, y, w, h);
    // A fresh contour keeps the first arc from being joined to an earlier open one. The straight
    // sides come from ArcTo linking each corner to the next.
    contours_.push_back({});
    ArcTo({x + w - r, y + r}, r, -90, 0);
    ArcTo({x + w - r, y + h - r}, r, 0, 90);
    ArcTo({x + r, y + h - r}, r, 90, 180);
    ArcTo({x + r, y + r}, r, 180, 270);
    return Close();
}

Path& Path::Polygon(const std::vector<Vec>& points) {
    contours_.push_back({points, true});
    return *this;
}

// Outer and inner corners alternate at steps of 180 / points degrees, starting with an outer one
// at the given angle. Five points make ten corners 36 degrees apart.
Path& Path::Star(Vec centre, int points, float outer, float inner, float degrees) {
    std::vector<Vec> p;
    for (int i = 0; i < points * 2; ++i) {
        p.push_back(
            Polar(centre, i % 2 == 0 ? outer : inner, degrees + 180.0f * static_cast<float>(i) / points));
    }
    return Polygon(p);
}

Path& Path::Add(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path Path::Transformed(const Affine& m) const {
    Path out = *this;
    for (Contour& c : out.contours_) {
        for (Vec& p : c.points)
            p = m.Apply(p);
    }
    return out;
}

// The first point seeds the box, so it doesn't stretch to the origin. An empty path gives two
// default points. Stroke width isn't included.
void Path::Bounds(Vec& min, Vec& max) const {
    min = max = {};
    bool first = true;
    for (const Contour& c : contours_) {
        for (const Vec& p : c.points) {
            if (first) {
                min = max = p;
                first = false;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    }
}

// -------------------------------------------------------------------------------------------- Stroke

Path StrokeLine(const std::vector<Vec>& input, bool closed, float width, Cap cap) {
    // The result is a pile of overlapping closed pieces, not one outline: a quad per segment, a
    // patch per corner and discs at the ends. It relies on FillRule::Union to merge them; under
    // EvenOdd the overlaps would cancel into holes.
    Path out;
    std::vector<Vec> points;
    for (const Vec& p : input) {
        // Near-duplicate points must go because normal() divides by the segment length.
        if (points.empty() || Length(p - points.back()) > 1e-4f) points.push_back(p);
    }
    // A loop whose last point repeats its first would otherwise have a closing segment of no
    // length.
    if (closed && points.size() > 2 && Length(points.front() - points.back()) <= 1e-4f) points.pop_back();
    const float r = width * 0.5f;
    // A single point has no direction, so it shows just as a dot, and just with round caps.
    if (points.size() == 1) {
        if (cap == Cap::Round) out.Circle(points[0], r);
        return out;
    }
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    // Unit vector at right angles to segment i. A segment running right has the normal (0, 1),
    // which points down the screen.
    auto normal = [&](std::size_t i) {
        const Vec d = points[(i + 1) % n] - points[i];
        const float len = Length(d);
        return Vec{-d.y / len, d.x / len};
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec a = points[i];
        const Vec b = points[(i + 1) % n];
        const Vec off = normal(i) * r;
        out.Polygon({a + off, b + off, b - off, a - off});
    }
    // Joins: where the outline turns, the quads leave a wedge open on the outer side. Gentle turns
    // (every flattened curve) get a triangle; sharp ones a full disc so the corner stays round.
    const std::size_t firstJoin = closed ? 0 : 1;
    const std::size_t lastJoin = closed ? n : n - 1;
    for (std::size_t j = firstJoin; j < lastJoin; ++j) {
        // The segment that ends at point j; the modulo makes point 0 of a closed loop use the last
        // segment.
        const std::size_t before = (j + segments - 1) % segments;
        const Vec n0 = normal(before);
        const Vec n1 = normal(j % n);
        const float cosTurn = n0.x * n1.x + n0.y * n1.y;
        const Vec p = points[j % n];
        // A cosine of 0.97 is a turn of about 14 degrees. Arcs turn at most 7.5 degrees per piece,
        // so they get the cheap triangles; a right angle has cosine 0 and gets the disc. Both
        // sides are patched, which saves working out the outer one; the inner triangle merely
        // overlaps the quads.
        if (cosTurn > 0.97f) {
            out.Polygon({p, p + n0 * r, p + n1 * r});
            out.Polygon({p, p - n0 * r, p - n1 * r});
        } else {
            out.Circle(p, r);
        }
    }
    // Whole discs are enough, as their inner halves fall on the line. They lengthen it by half the
    // width at each end.
    if (!closed && cap == Cap::Round) {
        out.Circle(points.front(), r);
        out.Circle(points.back(), r);
    }
    return out;
}

// Contours are stroked separately, each open or closed as flagged. The width is in the path's own
// units, so it grows with a transform applied afterwards.
Path Stroke(const Path& path, float width, Cap cap) {
    Path out;
    for (const Path::Contour& c : path.contours())
        out.Add(StrokeLine(c.points, c.closed, width, cap));
    return out;
}

// ---------------------------------------------------------------------------------------------- Mask

Mask::Mask(int width, int height)
    : width_(width), height_(height), coverage_(static_cast<std::size_t>(width) * height, 0.0f) {}

// Scanline fill: for each of the 4 sample rows of a pixel row, the crossings of every edge are
// sorted and the spans inside (by the fill rule) add 1/16 to each pixel per sample column they
// cover. Samples sit at sample-cell centres, so a shape's coverage equals its area to within the
// sampling error and abutting shapes neither overlap nor leave gaps.
Mask Mask::Fill(const Path& path, int width, int height, FillRule rule) {
    Mask mask(width, height);
    std::vector<Edge> edges;
    float yMin = static_cast<float>(height), yMax = 0.0f;
    for (const Path::Contour& c : path.contours()) {
        const std::size_t n = c.points.size();
        // Fewer than three points enclose no area. Open contours are filled as if closed, because
        // the side loop wraps round.
        if (n < 3) continue;
        // Under Union, contours with negative area are reversed so that overlapping shapes drawn
        // in opposite directions add up rather than cancel. It follows that an inner contour can't
        // cut a hole there; that takes EvenOdd or Mask::Subtract.
        const int flip = (rule == FillRule::Union && SignedArea(c.points) < 0.0f) ? -1 : 1;
        for (std::size_t i = 0; i < n; ++i) {
            Vec p = c.points[i];
            Vec q = c.points[(i + 1) % n];
            if (p.y == q.y) continue;
            int direction = flip;
            if (p.y > q.y) {
                std::swap(p, q);
                direction = -flip;
            }
            edges.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y), direction});
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, q.y);
        }
    }
    if (edges.empty()) return mask;
    // Ordered by top, edges can be taken up by one index that only moves forward as the rows go
    // down.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });

    // Rows are cut to the mask. Edges starting above it are still taken up at the first sample
    // row, and a shape wholly below it leaves the loop with nothing to do.
    const int rowFirst = std::max(0, static_cast<int>(std::floor(yMin)));
    const int rowLast = std::min(height - 1, static_cast<int>(std::ceil(yMax)));
    const int columns = width * kSamples;
    const float weight = 1.0f / (kSamples * kSamples);
    std::vector<Crossing> crossings;
    std::vector<const Edge*> active;
    std::size_t nextEdge = 0;
    for (int row = rowFirst; row <= rowLast; ++row) {
        float* out = &mask.coverage_[static_cast<std::size_t>(row) * width];
        for (int s = 0; s < kSamples; ++s) {
            // The sample rows lie at 0.125, 0.375, 0.625 and 0.875 within the pixel row.
            const float y = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / kSamples;
            while (nextEdge < edges.size() && edges[nextEdge].yTop <= y)
                active.push_back(&edges[nextEdge++]);
            // An edge counts from yTop up to but not including yBottom, so a corner shared by an
            // upper and a lower edge is crossed once. Counting it twice would upset the winding
            // along that row.
            std::erase_if(active, [y](const Edge* e) { return e->yBottom <= y; });
            crossings.clear();
            for (const Edge* e : active) {
                if (y >= e->yTop) crossings.push_back({e->xAtTop + (y - e->yTop) * e->dxdy, e->direction});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].direction;
                const bool inside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
                if (!inside) continue;
                // Sample column k sits at x = (k + 0.5) / kSamples.
                const int k0 =
                    std::clamp(static_cast<int>(std::ceil(crossings[i].x * kSamples - 0.5f)), 0, columns);
                // The span is half-open: a sample exactly on a border belongs to the shape on its
                // right. From x = 1 to 2.5, k runs from 4 to 9, giving pixel 1 four samples and
                // pixel 2 two; after four such rows they hold 1.0 and 0.5.
                const int k1 =
                    std::clamp(static_cast<int>(std::ceil(crossings[i + 1].x * kSamples - 0.5f)), 0, columns);
                for (int k = k0; k < k1; ++k)
                    out[k / kSamples] += weight;
            }
        }
        for (int x = 0; x < width; ++x)
            out[x] = std::min(out[x], 1.0f);
    }
    return mask;
}

// Measured in mask pixels, after the canvas transform, with half-covered pixels counting as half.
double Mask::Area() const {
    double sum = 0.0;
    for (float c : coverage_)
        sum += c;
    return sum;
}

// Taking the larger coverage means that adding the same shape twice changes nothing. As in the
// next two methods, both masks must have the same size.
Mask& Mask::Union(const Mask& other) {
    for (std::size_t i = 0; i < coverage_.size(); ++i)
        coverage_[i] = std::max(coverage_[i], other.coverage_[i]);
    return *this;
}

// Coverages multiply, so two half-covered edges leave a quarter, and intersecting a mask with
// itself thins its soft edge.
Mask& Mask::Intersect(const Mask& other) {
    for (std::size_t i = 0; i < coverage_.size(); ++i)
        coverage_[i] *= other.coverage_[i];
    return *this;
}

// Keeps the share the other mask leaves free: 0.8 less a coverage of 0.25 becomes 0.6.
Mask& Mask::Subtract(const Mask& other) {
    for (std::size_t i = 0; i < coverage_.size(); ++i)
        coverage_[i] *= 1.0f - other.coverage_[i];
    return *this;
}

// The result isn't clamped here; Canvas::Fill limits the product of coverage and alpha when
// painting.
Mask& Mask::Multiply(float factor) {
    for (float& c : coverage_)
        c *= factor;
    return *this;
}

Mask& Mask::Invert() {
    for (float& c : coverage_)
        c = 1.0f - c;
    return *this;
}

// --------------------------------------------------------------------------------------------- Paint

Paint::Paint(Rgba colour) : colour_(colour) {}

Paint Paint::Linear(Vec from, Vec to, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.from_ = from;
    p.to_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Radial(Vec centre, float radius, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.from_ = centre;
    // The floor keeps At from dividing by zero.
    p.radius_ = std::max(radius, 1e-3f);
    p.stops_ = std::move(stops);
    return p;
}

// Stops must be in rising order of position. Outside their range the nearest end colour holds. Two
// stops at one position make a hard step: values up to it end in the first colour, values beyond
// it start from the second.
Rgba Paint::Ramp(float t) const {
    if (stops_.empty()) return colour_;
    if (t <= stops_.front().at) return stops_.front().colour;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].at) {
            const float span = stops_[i].at - stops_[i - 1].at;
            const float f = span > 0.0f ? (t - stops_[i - 1].at) / span : 1.0f;
            return Mix(stops_[i - 1].colour, stops_[i].colour, f);
        }
    }
    return stops_.back().colour;
}

Rgba Paint::At(Vec p) const {
    switch (kind_) {
        case Kind::Solid:
            return colour_;
        case Kind::Linear: {
            const Vec d = to_ - from_;
            const float len2 = d.x * d.x + d.y * d.y;
            const Vec rel = p - from_;
            // Projects the point onto the line, so colour changes along it and not across it. From
            // (0,0) to (0,100), the point (30,25) gives 2500 / 10000 = 0.25. A line of no length
            // uses t = 0.
            return Ramp(len2 > 0.0f ? (rel.x * d.x + rel.y * d.y) / len2 : 0.0f);
        }
        case Kind::Radial:
            return Ramp(Length(p - from_) / radius_);
    }
    return colour_;
}

// -------------------------------------------------------------------------------------------- Canvas

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// The transform is applied here, so a finished mask stays put if the transform changes later.
Mask Canvas::MaskOf(const Path& path, FillRule rule) const {
    return Mask::Fill(path.Transformed(transform_), width_, height_, rule);
}

void Canvas::Fill(const Path& path, const Paint& paint, FillRule rule) {
    Fill(MaskOf(path, rule), paint);
}

void Canvas::Fill(const Mask& mask, const Paint& paint) {
    // Taking pixel centres back through the inverse lets gradients be given in the same units as
    // the paths, whatever the output size.
    const Affine toLocal = transform_.Inverse();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cover = mask.at(x, y);
            if (cover <= 0.0f) continue;
            const Rgba c =
                paint.At(toLocal.Apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
            float* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            // Source-over blending with premultiplied colour. White at half cover on an empty
            // pixel stores 0.5 in all four channels, which Pixel turns back into white at alpha
            // 0.5.
            px[0] = c.r * a + px[0] * (1.0f - a);
            px[1] = c.g * a + px[1] * (1.0f - a);
            px[2] = c.b * a + px[2] * (1.0f - a);
            px[3] = a + px[3] * (1.0f - a);
        }
    }
}

// Scaling colour and alpha together keeps the remaining colour unchanged once it is divided by
// alpha.
void Canvas::Erase(const Mask& mask) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float keep = 1.0f - std::clamp(mask.at(x, y), 0.0f, 1.0f);
            float* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            for (int i = 0; i < 4; ++i)
                px[i] *= keep;
        }
    }
}

// Copies pixel for pixel, ignoring the transform. Parts outside the canvas are clipped: with x0 =
// -10, reading starts at source column 10.
void Canvas::Draw(const Canvas& source, int x0, int y0) {
    for (int y = std::max(0, -y0); y < source.height_ && y + y0 < height_; ++y) {
        for (int x = std::max(0, -x0); x < source.width_ && x + x0 < width_; ++x) {
            const float* in = &source.pixels_[(static_cast<std::size_t>(y) * source.width_ + x) * 4];
            float* out = &pixels_[(static_cast<std::size_t>(y + y0) * width_ + x + x0) * 4];
            // The source is already multiplied by its alpha, so it is added as it is.
            for (int i = 0; i < 4; ++i)
                out[i] = in[i] + out[i] * (1.0f - in[3]);
        }
    }
}

Rgba Canvas::Pixel(int x, int y) const {
    const float* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would fail.
    if (px[3] <= 0.0f) return {0, 0, 0, 0};
    return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

bool Canvas::WritePng(const std::string& file) const {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width_) * height_ * 4);
    auto quantise = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba c = Pixel(x, y);
            unsigned char* out = &bytes[(static_cast<std::size_t>(y) * width_ + x) * 4];
            out[0] = quantise(c.r);
            out[1] = quantise(c.g);
            out[2] = quantise(c.b);
            out[3] = quantise(c.a);
        }
    }
    // Must follow quantising, because an alpha too faint for a byte, such as 0.001, becomes 0 and
    // then needs a neighbour's colour too.
    BleedEdges(bytes, width_, height_);
    std::error_code error;
    const std::filesystem::path target(file);
    // Passing the error code stops this from throwing; if the folder can't be made, the write
    // below fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // A global setting of the library, so it also holds for later writes.
    stbi_write_png_compression_level = 9;
    if (stbi_write_png(file.c_str(), width_, height_, 4, bytes.data(), width_ * 4) == 0) {
        engine::Log::Error("[spritegen] could not write " + file);
        return false;
    }
    return true;
}

}  // namespace spritegen
