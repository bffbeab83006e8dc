/*
 * Turns anchors, pivot and offsets into a rectangle, and reports where it lands on the canvas or
 * the screen. ComputeRect is plain arithmetic on one parent rectangle. GetCanvasRect and
 * GetScreenRect instead collect the root canvas's nodes afresh on each call and look this
 * component up among them, so nothing is cached here.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/ui_tree.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectTransform);

Rect RectTransform::ComputeRect(const Rect& parent) const {
    Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 span = aMax - aMin;
    Vector2 size = span + sizeDelta;
    // On x, a parent at 0 of width 400, anchors 0 and 1, pivot 0.5 and sizeDelta -20 give size
    // 380, the pivot at 200 and a left edge at 200 - 190 = 10.
    Vector2 pivotAt{aMin.x + span.x * pivot.x + anchoredPosition.x,
                    aMin.y + span.y * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Climbs to the top of the hierarchy, so the outermost Canvas replaces any nested one found
    // earlier.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
const UINode* FindNode(const std::vector<UINode>& nodes, const RectTransform* rt) {
    for (auto& n : nodes)
        if (n.rectTransform == rt) return &n;
    return nullptr;
}
}  // namespace

bool RectTransform::GetCanvasRect(Rect& out) const {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return false;
    std::vector<UINode> nodes;
    CollectUINodes(*c, nodes);
    const UINode* n = FindNode(nodes, this);
    if (!n) return false;
    out = n->rect;
    return true;
}

bool RectTransform::GetScreenRect(Rect& out) const {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || c->renderMode != RenderMode::ScreenSpace) return false;
    std::vector<UINode> nodes;
    CollectUINodes(*c, nodes);
    const UINode* n = FindNode(nodes, this);
    if (!n) return false;
    // Inverted bounds, so the first corner sets both; rotation can put an extreme at any of the
    // four corners.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Rect& r = n->rect;
    for (Vector2 p : {r.min(), Vector2{r.x, r.yMax()}, r.max(), Vector2{r.xMax(), r.y}}) {
        Vector2 s = c->CanvasToScreen(n->toCanvas.Apply(p));
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    out = Rect::MinMax(lo, hi);
    return true;
}

}  // namespace engine
