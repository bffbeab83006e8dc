// RectTransform: the layout rectangle of a UI object, a component beside its Transform. Sizes are
// relative to the anchors: the rectangle spans from the anchors' corners in the parent plus sizeDelta,
// so width 0 between two anchors fills the space between them, and with both anchors at one point
// sizeDelta is the plain size. anchoredPosition places the pivot relative to the anchors' reference
// point. Units are canvas units (the canvas maps them to pixels or world units).
//
// The object's Transform still counts for its look: its local scale (x, y) and rotation about z
// scale and turn the rectangle about the pivot (punch and shake tweens on UI); its position is not
// used. A layout group on the parent overrides the rectangle of its active children.
#pragma once

#include "engine/object/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    ENGINE_CLASS(RectTransform, Component)

    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};    // 0..1 of this rectangle
    Vector2 anchoredPosition;     // canvas units
    Vector2 sizeDelta{100, 100};  // canvas units

    // The rectangle within `parent` (both in the same units), ignoring layout groups.
    Rect ComputeRect(const Rect& parent) const;
    // Makes the rectangle fill its parent exactly (anchors 0..1, no offsets).
    void StretchToParent();

    // The root canvas this object draws on, or null.
    Canvas* canvas() const;
    // The layout rectangle in its canvas's units (layout groups included, Transform scale not), and the
    // screen-pixel bounds of what is drawn (scale and rotation included; screen-space canvases only).
    // False when the object is not on an active canvas.
    bool GetCanvasRect(Rect& out) const;
    bool GetScreenRect(Rect& out) const;

    static void Describe(ClassBuilder<RectTransform>& c) {
        c.Field("anchorMin", &RectTransform::anchorMin);
        c.Field("anchorMax", &RectTransform::anchorMax);
        c.Field("pivot", &RectTransform::pivot);
        c.Field("anchoredPosition", &RectTransform::anchoredPosition);
        c.Field("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace engine
