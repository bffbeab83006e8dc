/*
 * Gives a canvas its rectangle, scale and matrix, computed afresh on each call, and registers it
 * with the UI system while it is enabled. Screen-space size depends on scaleFactor(); world-space
 * size comes from the object's RectTransform, which Awake adds when missing.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(Canvas);

namespace {
uint64_t g_nextCanvas = 1;
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so this object's own Canvas does not count.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::rootRect() const {
    if (renderMode == RenderMode::ScreenSpace) {
        // A 624 x 2688 screen gives scale min(0.5, 1) = 0.5, hence a 1248 x 5376 rectangle.
        const float scale = scaleFactor();
        return {0, 0, float(Screen::width()) / scale, float(Screen::height()) / scale};
    }
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return {-50, -50, 100, 100};
    Vector2 size = rt->sizeDelta;
    // A 200 x 100 canvas with pivot (0.5, 0.5) yields (-100, -50, 200, 100).
    return {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
}

float Canvas::scaleFactor() const {
    // Fit the reference area whole: matching the height alone cropped the sides of a 9:21 screen, and
    // a fixed-width canvas left the sides of a 16:9 or 3:4 screen uncovered.
    return std::min(float(Screen::width()) / kReferenceSize.x, float(Screen::height()) / kReferenceSize.y);
}

Vector2 Canvas::screenOrigin() const {
    return {0, 0};
}

Matrix4x4 Canvas::canvasToWorld() const {
    return transform()->localToWorldMatrix();
}

void Canvas::Awake() {
    // Counting starts at 1; 0 means Awake has not run.
    creationOrder_ = g_nextCanvas++;
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<UISystem>().Register(this);
}

void Canvas::OnDisable() {
    if (World* w = World::Current())
        if (auto* ui = w->FindSystem<UISystem>()) ui->Unregister(this);
}

}  // namespace engine
