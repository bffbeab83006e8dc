// The renderer's read-only view of the UI: what each enabled canvas draws, back to front.
#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/ui_tree.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace engine::UI {
namespace {

// The part of `r` a preserved aspect leaves for the sprite, centred.
Rect FitAspect(const Rect& r, const Sprite* sprite) {
    if (!sprite) return r;
    Vector2 s = sprite->size();
    // Guards the divisions below: a zero or negative size has no usable aspect, so the rectangle
    // is returned unchanged.
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s.x / s.y;
    // A box relatively wider than the sprite keeps its height and loses width: a 200 x 100 box
    // with a 50 x 50 sprite gives w = 100, moved right by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Horizontal and vertical fills cut the quad and its texture coordinates.
void ApplyLinearFill(const Image& img, Rect& r, UIDrawItem& item) {
    float f = Mathf::Clamp01(img.fillAmount);
    if (f >= 1) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        // Right keeps the right-hand part: width 200 at fill 0.25 moves x by 150, leaves width 50
        // and starts u at 0.75. The shift needs the full width, so it comes before the width is
        // scaled. Any other origin, even Top or Bottom, fills from the left.
        if (img.fillOrigin == FillOrigin::Right) {
            r.x += r.width * (1 - f);
            item.uvMin.x = 1 - f;
        } else {
            item.uvMax.x = f;
        }
        r.width *= f;
    } else {
        // Any origin but Top fills from the bottom, including the default Left.
        if (img.fillOrigin == FillOrigin::Top) {
            r.y += r.height * (1 - f);
            item.uvMin.y = 1 - f;
        } else {
            item.uvMax.y = f;
        }
        r.height *= f;
    }
}

struct Mapper {
    const Canvas& canvas;
    bool world;
    Matrix4x4 toWorld;
    Vector3 Map(const UINode& n, Vector2 p) const {
        Vector2 c = n.toCanvas.Apply(p);
        if (world) return toWorld.MultiplyPoint({c.x, c.y, 0});
        Vector2 s = canvas.CanvasToScreen(c);
        return {s.x, s.y, 0};
    }
    void Corners(const UINode& n, const Rect& r, Vector3 out[4]) const {
        // Each corner is mapped on its own, so a turned node gives a turned quad rather than its
        // bounding box.
        out[0] = Map(n, r.min());
        out[1] = Map(n, {r.x, r.yMax()});
        out[2] = Map(n, r.max());
        out[3] = Map(n, {r.xMax(), r.y});
    }
};

}  // namespace

void BuildDrawList(std::vector<UICanvasDraw>& out) {
    out.clear();
    // With no world or no UI system the list stays empty, since it was cleared first.
    World* w = World::Current();
    UISystem* ui = w ? w->FindSystem<UISystem>() : nullptr;
    if (!ui) return;
    std::vector<Canvas*> canvases = ui->Canvases();
    std::vector<UINode> nodes;
    for (Canvas* canvas : canvases) {
        CollectUINodes(*canvas, nodes);
        // Buttons tint their graphics before anything is read.
        for (auto& n : nodes)
            if (auto* b = n.object->GetComponent<Button>()) {
                // A disabled button resets its graphic to white, or the tint from its last enabled
                // frame would stay.
                if (b->enabled())
                    b->ApplyTint();
                else if (Graphic* g = b->graphic())
                    g->SetTint(Color::white());
            }

        UICanvasDraw draw;
        draw.canvas = canvas;
        draw.worldSpace = canvas->renderMode == RenderMode::WorldSpace;
        draw.sortingOrder = canvas->sortingOrder;
        if (draw.worldSpace) draw.canvasToWorld = canvas->canvasToWorld();
        Mapper map{*canvas, draw.worldSpace, draw.canvasToWorld};
        // World canvases keep font sizes in canvas units; screen canvases convert them to pixels.
        float unitScale = draw.worldSpace ? 1.0f : canvas->scaleFactor();

        for (auto& n : nodes) {
            for (auto& comp : n.object->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled()) continue;
                UIDrawItem item;
                item.object = n.object;
                item.color = g->drawColor();
                // Tested after tinting, so a tint with zero alpha also hides the graphic.
                if (item.color.a <= 0) continue;
                // A copy, because fitting and filling change it while other graphics on the same
                // object still need the node's full rectangle.
                Rect r = n.rect;
                if (auto* img = dynamic_cast<Image*>(g)) {
                    item.kind = UIDrawItem::Kind::Image;
                    item.sprite = img->sprite.get();
                    if (!item.sprite) item.vignette = Mathf::Clamp01(img->vignette);
                    // Fitted before any linear fill, so the fill cuts the sprite's own area and
                    // not the empty margins.
                    if (img->preserveAspect) r = FitAspect(r, item.sprite);
                    if (img->fillMethod == FillMethod::Radial360) {
                        item.fillAmount = Mathf::Clamp01(img->fillAmount);
                        if (item.fillAmount <= 0) continue;
                        // A full sweep is drawn as an ordinary quad.
                        item.radialFill = item.fillAmount < 1;
                        item.fillOrigin = img->fillOrigin;
                        item.fillClockwise = img->fillClockwise;
                    } else {
                        ApplyLinearFill(*img, r, item);
                        // Also drops images whose fill amount is 0.
                        if (r.width <= 0 || r.height <= 0) continue;
                    }
                } else if (auto* text = dynamic_cast<Text*>(g)) {
                    if (text->text.empty()) continue;
                    item.kind = UIDrawItem::Kind::Text;
                    item.text = &text->text;
                    // The determinant is the area scale, so its root is one length scale for the
                    // font: scaling by 4 x 1 gives 2. Rotation does not change it, and fabs covers
                    // mirrored nodes.
                    float nodeScale = std::sqrt(std::fabs(n.toCanvas.determinant()));
                    // The word fit compares the unscaled font size with the unscaled width, both
                    // in the node's own units; the scales are multiplied in separately.
                    item.fontSize = text->fontSize * unitScale * nodeScale * text->LongestWordFit(r.width);
                    item.alignment = text->alignment;
                    item.bold = text->bold;
                } else {
                    continue;
                }
                map.Corners(n, r, item.corners);
                draw.items.push_back(item);
            }
        }
        // A canvas with nothing visible still gets an entry, with no items.
        out.push_back(std::move(draw));
    }
}

}  // namespace engine::UI
