// A tiny anti-aliased 2D vector rasteriser for generated art: paths of straight and curved contours,
// filled into coverage masks with 4×4 supersampling, painted with solid colours or gradients onto
// an RGBA canvas. Coordinates are pixels, +x right, +y down; a canvas transform maps the units the
// drawing code works in (e.g. a 256-unit icon box) onto the canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spritegen {

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
Vec Polar(Vec centre, float radius, float degrees);  // 0° points right, 90° points down

// Straight (not premultiplied) colour, every channel 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);  // 0xRRGGBB
Rgba Mix(Rgba from, Rgba to, float t);            // t = 0 gives from; alpha mixes too
Rgba Lighter(Rgba c, float t);                    // towards white, keeps alpha
Rgba Darker(Rgba c, float t);                     // towards black, keeps alpha
Rgba WithAlpha(Rgba c, float alpha);

// Row-major 2×3 matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec Apply(Vec p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const;
    static Affine Translate(float x, float y);
    static Affine Scale(float sx, float sy);
    static Affine Rotate(float degrees, Vec about = {});
};
Affine operator*(const Affine& outer, const Affine& inner);  // applies inner first

// Union: every closed contour counts as filled whatever its direction, so pieces laid over each
// other simply merge (cut holes with EvenOdd or Mask::Subtract instead).
enum class FillRule { Union, NonZero, EvenOdd };

// Contours of points. Curves and arcs are flattened when added, finely enough for the scale the
// art is drawn at (segments about one unit long); a contour is closed by Close() or by the shape
// helpers, and open contours only matter to Stroke.
class Path {
public:
    struct Contour {
        std::vector<Vec> points;
        bool closed = false;
    };

    Path& MoveTo(Vec p);
    Path& LineTo(Vec p);
    Path& QuadTo(Vec control, Vec p);
    Path& CubicTo(Vec c1, Vec c2, Vec p);
    // Continues the contour along an arc (starting a new one if none is open); degrees as Polar.
    Path& ArcTo(Vec centre, float radius, float fromDegrees, float toDegrees);
    Path& Close();

    Path& Circle(Vec centre, float radius);
    Path& Ellipse(Vec centre, float rx, float ry);
    Path& Rect(float x, float y, float w, float h);
    Path& RoundRect(float x, float y, float w, float h, float radius);
    Path& Polygon(const std::vector<Vec>& points);
    // A regular star: `points` tips at `outer`, notches at `inner`, first tip at `degrees`.
    Path& Star(Vec centre, int points, float outer, float inner, float degrees = -90.0f);
    Path& Add(const Path& other);

    Path Transformed(const Affine& m) const;
    const std::vector<Contour>& contours() const { return contours_; }
    bool empty() const { return contours_.empty(); }
    // Bounding box of every point; {0,0},{0,0} when empty.
    void Bounds(Vec& min, Vec& max) const;

private:
    Contour& Open();
    std::vector<Contour> contours_;
};

enum class Cap { Round, Butt };

// The outline of a polyline of the given width as closed pieces that merge under FillRule::Union.
// Round joins; Cap::Butt ends flush with the end points.
Path StrokeLine(const std::vector<Vec>& points, bool closed, float width, Cap cap = Cap::Round);
// Strokes every contour of a path (closed contours stay closed).
Path Stroke(const Path& path, float width, Cap cap = Cap::Round);

// Coverage per pixel, 0..1.
class Mask {
public:
    Mask(int width, int height);
    static Mask Fill(const Path& path, int width, int height, FillRule rule = FillRule::Union);

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const { return coverage_[static_cast<std::size_t>(y) * width_ + x]; }
    float& at(int x, int y) { return coverage_[static_cast<std::size_t>(y) * width_ + x]; }
    double Area() const;  // sum of coverage, in square pixels

    Mask& Union(const Mask& other);      // max
    Mask& Intersect(const Mask& other);  // product
    Mask& Subtract(const Mask& other);   // this · (1 − other)
    Mask& Multiply(float factor);
    Mask& Invert();  // 1 − coverage

private:
    int width_;
    int height_;
    std::vector<float> coverage_;
};

// What a filled area is painted with. Gradient positions are in drawing units (the canvas
// transform at the time of the fill maps them like the path).
class Paint {
public:
    struct Stop {
        float at;
        Rgba colour;
    };

    Paint(Rgba colour);  // implicit on purpose: a plain colour is the common paint
    static Paint Linear(Vec from, Vec to, std::vector<Stop> stops);
    static Paint Radial(Vec centre, float radius, std::vector<Stop> stops);

    Rgba At(Vec p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint() = default;
    Rgba Ramp(float t) const;

    Kind kind_ = Kind::Solid;
    Rgba colour_;
    Vec from_, to_;
    float radius_ = 1.0f;
    std::vector<Stop> stops_;
};

// Premultiplied RGBA pixels painted source-over.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void SetTransform(const Affine& m) { transform_ = m; }
    const Affine& transform() const { return transform_; }

    Mask MaskOf(const Path& path, FillRule rule = FillRule::Union) const;
    void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::Union);
    void Fill(const Mask& mask, const Paint& paint);
    void Erase(const Mask& mask);  // removes coverage: destination-out
    // Paints another canvas over this one, pixel for pixel, with its top left corner at (x, y).
    void Draw(const Canvas& source, int x, int y);

    Rgba Pixel(int x, int y) const;  // straight colour
    // Writes an 8-bit RGBA PNG, creating missing folders; false (with a log line) on failure.
    bool WritePng(const std::string& file) const;

private:
    int width_;
    int height_;
    Affine transform_;
    std::vector<float> pixels_;  // r, g, b, a premultiplied
};

}  // namespace spritegen
