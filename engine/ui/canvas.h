// Canvas: the root of a tree of UI objects (RectTransforms with images, texts, buttons).
//
// Screen space: the 1248 x 2688 reference area is scaled to fit the screen whole (scale = the smaller
// of screen width / 1248 and screen height / 2688), and the canvas is the whole screen in those units:
// 1248 wide and taller on a narrower screen (9:21), 2688 high and wider on a wider one (16:9, 3:4).
// So a panel stretched to its anchors covers the screen at every aspect, and a control anchored to the
// centre keeps its place. Canvas units map to screen pixels from the bottom-left corner, y up.
//
// World space: the canvas sits on a 3D object; its own RectTransform gives its size and pivot (placed
// at the object's origin) and canvas units map to the object's local units, so the object's scale
// turns them into world units (e.g. 0.001). World-space canvases are drawn in the scene and take no
// touches.
//
// A canvas below another canvas is part of the outer one (its own settings are ignored). Screen
// canvases draw in ascending sortingOrder, ties in creation order; the last drawn is on top and takes
// touches first.
#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/object/behaviour.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpace, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> names = {{"ScreenSpace", 0},
                                                                             {"WorldSpace", 1}};
        return names;
    }
    static constexpr bool flags = false;
};

class Canvas final : public Behaviour {
    ENGINE_CLASS(Canvas, Behaviour)

    static constexpr Vector2 kReferenceSize{1248, 2688};

    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The canvas's own rectangle in canvas units: the screen, (0, 0, width / scale, height / scale), in
    // screen space (at least the reference size on each axis); in world space its RectTransform's
    // size placed around the pivot at (0, 0).
    Rect rootRect() const;
    // Screen space: pixels per canvas unit, and the screen position of canvas point (0, 0) (the
    // screen's bottom-left corner).
    float scaleFactor() const;
    Vector2 screenOrigin() const;
    Vector2 CanvasToScreen(Vector2 p) const { return screenOrigin() + p * scaleFactor(); }
    Vector2 ScreenToCanvas(Vector2 p) const { return (p - screenOrigin()) / scaleFactor(); }
    // World space: canvas units to world (the object's local-to-world matrix).
    Matrix4x4 canvasToWorld() const;

    uint64_t creationOrder() const { return creationOrder_; }

    static void Describe(ClassBuilder<Canvas>& c) {
        c.Field("renderMode", &Canvas::renderMode);
        c.Field("sortingOrder", &Canvas::sortingOrder);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t creationOrder_ = 0;
};

}  // namespace engine
