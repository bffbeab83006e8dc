#include "engine/render/internal/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

FlatVertex Vtx(Vector3 p, float u, float v, Color c) {
    return {{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

// An item's rectangle as a frame: a point at (s, t) in 0..1 (s along the bottom edge, t up the left
// edge) is origin + width * s + height * t. It holds for screen pixels and for world canvases alike,
// rotated or not.
struct ItemFrame {
    Vector3 origin, width, height;
    explicit ItemFrame(const UIDrawItem& item)
        : origin(item.corners[0]),
          width(item.corners[3] - item.corners[0]),
          height(item.corners[1] - item.corners[0]) {}
    Vector3 At(float s, float t) const { return origin + width * s + height * t; }
};

struct Sink {
    std::vector<FlatVertex>& verts;
    std::vector<FlatBatch>& batches;
    void Add(const Texture2D* tex, const std::vector<FlatVertex>& v, float vignette = 0) {
        const FlatMode mode = tex ? FlatMode::Textured : vignette > 0 ? FlatMode::Vignette : FlatMode::Colour;
        FrameData::Push(verts, batches, mode, FlatBlend::Alpha, tex, v.data(), int(v.size()),
                        mode == FlatMode::Vignette ? vignette : 0);
    }
};

void AddImage(Sink& sink, const UIDrawItem& item, std::vector<FlatVertex>& v) {
    const Texture2D* tex = item.sprite ? item.sprite->texture() : nullptr;
    ItemFrame frame(item);
    // Sprite coordinates have v = 0 at the bottom; textures are stored top row first.
    auto vertex = [&](float s, float t) {
        float u = Mathf::Lerp(item.uvMin.x, item.uvMax.x, s);
        float vv = Mathf::Lerp(item.uvMin.y, item.uvMax.y, t);
        return Vtx(frame.At(s, t), u, 1 - vv, item.color);
    };
    v.clear();
    if (!item.radialFill) {
        FlatVertex a = vertex(0, 0), b = vertex(0, 1), c = vertex(1, 1), d = vertex(1, 0);
        v.insert(v.end(), {a, b, c, a, c, d});
    } else {
        // A fan from the centre along the edges, swept from the origin side: angles with y up, so a
        // clockwise sweep on screen runs towards smaller angles.
        float start = item.fillOrigin == FillOrigin::Top      ? 90
                      : item.fillOrigin == FillOrigin::Right  ? 0
                      : item.fillOrigin == FillOrigin::Bottom ? -90
                                                              : 180;
        float sweep = 360 * Mathf::Clamp01(item.fillAmount) * (item.fillClockwise ? -1.0f : 1.0f);
        auto edge = [](float deg) {  // where the ray from the centre leaves the unit square
            float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
            float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return Vector2{0.5f + dx * t, 0.5f + dy * t};
        };
        // Break the sweep at every corner (45 + 90k degrees) so the fan follows the edges exactly.
        std::vector<float> angles{start};
        float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        for (float c = std::ceil((lo - 45) / 90) * 90 + 45; c < hi; c += 90)
            if (c > lo) angles.push_back(c);
        if (sweep < 0) std::sort(angles.begin() + 1, angles.end(), std::greater<float>());
        angles.push_back(start + sweep);
        FlatVertex centre = vertex(0.5f, 0.5f);
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            Vector2 p = edge(angles[i]), q = edge(angles[i + 1]);
            v.insert(v.end(), {centre, vertex(p.x, p.y), vertex(q.x, q.y)});
        }
    }
    sink.Add(tex, v, item.vignette);
}

void AddText(Sink& sink, TextCache& cache, const UIDrawItem& item, bool world, float unitsPerCanvasUnit,
             std::vector<FlatVertex>& v) {
    if (!item.text || item.text->empty()) return;
    ItemFrame frame(item);
    float w = frame.width.magnitude(), h = frame.height.magnitude();
    if (w <= 0 || h <= 0) return;
    // Raster at the font's size in canvas units (pixels on screen canvases), within sane bounds.
    int px = std::clamp(int(std::lround(item.fontSize)), 6, world ? 160 : 512);
    float k = world ? item.fontSize * unitsPerCanvasUnit / float(px)
                    : item.fontSize / float(px);  // units per texel
    float hf = HorizontalFactor(item.alignment), vf = VerticalFactor(item.alignment);
    const Texture2D* tex = cache.Get(*item.text, px, item.bold, int(w / k), int(hf * 2));
    if (!tex) return;
    float tw = float(tex->width()) * k, th = float(tex->height()) * k;
    float left = (w - tw) * hf;
    float top = h - (h - th) * vf;  // distance of the block's top edge above the bottom
    if (!world) {                   // whole pixels keep screen text crisp
        left = std::round(frame.origin.x + left) - frame.origin.x;
        top = std::round(frame.origin.y + top) - frame.origin.y;
    }
    float s0 = left / w, s1 = (left + tw) / w, t1 = top / h, t0 = (top - th) / h;
    FlatVertex a = Vtx(frame.At(s0, t0), 0, 1, item.color), b = Vtx(frame.At(s0, t1), 0, 0, item.color),
               c = Vtx(frame.At(s1, t1), 1, 0, item.color), d = Vtx(frame.At(s1, t0), 1, 1, item.color);
    v.clear();
    v.insert(v.end(), {a, b, c, a, c, d});
    sink.Add(tex, v);
}

}  // namespace

ScreenCover FindScreenCover(const std::vector<UICanvasDraw>& canvases, int width, int height) {
    ScreenCover cover;
    for (size_t c = 0; c < canvases.size(); ++c) {
        if (canvases[c].worldSpace) continue;
        const std::vector<UIDrawItem>& items = canvases[c].items;
        for (size_t i = 0; i < items.size(); ++i) {
            const UIDrawItem& item = items[i];
            if (item.kind != UIDrawItem::Kind::Image || item.sprite || item.radialFill || item.vignette > 0 ||
                item.color.a < 1)
                continue;
            // Upright: corners 0 and 1 share x, 0 and 3 share y (bottom-left, top-left, top-right,
            // bottom-right), and it reaches past every edge of the frame.
            const Vector3* k = item.corners;
            const bool upright = k[0].x == k[1].x && k[2].x == k[3].x && k[0].y == k[3].y && k[1].y == k[2].y;
            if (!upright) continue;
            const float x0 = std::min(k[0].x, k[2].x), x1 = std::max(k[0].x, k[2].x);
            const float y0 = std::min(k[0].y, k[1].y), y1 = std::max(k[0].y, k[1].y);
            if (x0 <= 0 && y0 <= 0 && x1 >= float(width) && y1 >= float(height))
                cover = {true, c, i, item.color};
        }
    }
    return cover;
}

void AddUICanvases(const std::vector<UICanvasDraw>& canvases, TextCache& text, FrameData& f,
                   const ScreenCover& cover) {
    std::vector<FlatVertex> scratch, hiddenVerts;
    std::vector<FlatBatch> hiddenBatches;
    Sink hidden{hiddenVerts, hiddenBatches};
    for (size_t c = 0; c < canvases.size(); ++c) {
        const UICanvasDraw& canvas = canvases[c];
        Sink shown = canvas.worldSpace ? Sink{f.world, f.worldBatches} : Sink{f.screen, f.screenBatches};
        const Matrix4x4& m = canvas.canvasToWorld;
        float unit = Vector3{m.m[0][0], m.m[0][1], m.m[0][2]}.magnitude();
        for (size_t i = 0; i < canvas.items.size(); ++i) {
            const UIDrawItem& item = canvas.items[i];
            const bool covered = cover.found && (canvas.worldSpace || c < cover.canvas ||
                                                 (c == cover.canvas && i <= cover.item));
            if (!covered && canvas.worldSpace && !f.hasCamera) break;
            if (item.kind == UIDrawItem::Kind::Image) {
                if (!covered) AddImage(shown, item, scratch);
            } else {
                AddText(covered ? hidden : shown, text, item, canvas.worldSpace, unit, scratch);
            }
        }
    }
}

}  // namespace engine
