// UI: the calls scripts, tests and the renderer use on the whole interface.
//
// Every control is addressed by its object name. Scripts tap a control as a player would:
//   engine::UI::Tap("bPlay");   // a press and a release at its centre, through the input queue:
//                               // the click happens in the next frame's Input phase
//
// The renderer draws from BuildDrawList once per frame, after LateUpdate:
//   std::vector<engine::UICanvasDraw> lists;
//   engine::UI::BuildDrawList(lists);
//   for (auto& c : lists) for (auto& item : c.items) ...   // back to front
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine {

class Canvas;
class Button;
class GameObject;

// One thing to draw. Corners are bottom-left, top-left, top-right, bottom-right: screen pixels (y up,
// z 0) for a screen canvas, world positions for a world canvas. Pointers are valid until the scene
// changes: build the list every frame and use it at once.
struct UIDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    Vector3 corners[4];
    Color color;  // final colour: the graphic's colour times its button tint

    // Image. No sprite: a plain colour rectangle. uvMin/uvMax: the part of the sprite's texture shown
    // (v = 0 at the bottom). Horizontal and vertical fills are already applied to corners and uvs;
    // radial fills are left to the renderer: draw the part of the quad swept from fillOrigin by
    // fillAmount x 360 degrees around its centre, clockwise unless fillClockwise is false.
    const Sprite* sprite = nullptr;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    bool radialFill = false;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    float vignette = 0;  // a plain colour image's darkening towards its corners (Image::vignette)

    // Text, laid out by the renderer inside the corners' rectangle.
    const std::string* text = nullptr;
    float fontSize = 0;  // pixels for a screen canvas, canvas units for a world canvas
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
};

struct UICanvasDraw {
    const Canvas* canvas = nullptr;
    bool worldSpace = false;
    int sortingOrder = 0;
    Matrix4x4 canvasToWorld;        // world canvases: canvas units to world
    std::vector<UIDrawItem> items;  // back to front
};

// What is under a screen point.
struct UIHit {
    Graphic* graphic = nullptr;  // the topmost raycast target, or null
    Button* button = nullptr;    // the enabled button on it or its nearest ancestor, or null
};

namespace UI {

// The first active control of that name: screen canvases from the topmost, then world canvases, each
// in tree order. Null when none.
GameObject* FindControl(std::string_view name);
// Presses and releases at the centre of that control through the input queue (effective in the next
// Input phase). False, with an error line, when no active screen-space control has that name.
bool Tap(std::string_view name);
// Screen-pixel bounds (y up) of a control on a screen canvas.
bool GetScreenRect(const GameObject& control, Rect& out);

// The topmost raycast target at a screen point (pixels, y up).
UIHit Raycast(Vector2 screenPoint);

// Screen canvases in drawing order (lowest sortingOrder first), then world canvases.
void BuildDrawList(std::vector<UICanvasDraw>& out);

}  // namespace UI
}  // namespace engine
