// DrawList2D: flat things to draw — coloured and textured rectangles, filled images, text runs — in the
// order they are added (later on top). Coordinates are pixels with x going right and y going down from
// the top-left corner, for screen overlays; world overlays map them into the scene with a matrix.
// The UI fills these lists each drawn frame through an overlay source of the RenderSystem.
#pragma once

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/object/object.h"
#include "engine/render/texture.h"

namespace engine {

struct Rect2D {
    float x = 0, y = 0;           // top-left corner
    float width = 0, height = 0;  // may be 0 (nothing is drawn)
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// How an image is cut by its fill amount (0..1).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: where the sweep starts (Top, Right,
// Bottom, Left).
enum class FillOrigin { Left, Right, Bottom, Top };

// Where text sits in its rectangle.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct ImageDraw {
    Rect2D rect;
    Color color = Color::white();
    Ref<Texture2D> texture;  // null: a plain colour
    Rect2D uv{0, 0, 1, 1};   // part of the texture, (0, 0) its top-left corner
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
};

struct TextDraw {
    Rect2D rect;
    std::string text;     // UTF-8; '\n' breaks lines
    float fontSize = 32;  // pixel height of the font
    Color color = Color::black();
    bool bold = false;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;  // break lines at the rectangle's width
};

class DrawList2D {
public:
    struct Item {
        enum Kind { Image, Text } kind;
        size_t index;  // into images or texts
    };

    void AddRect(Rect2D rect, Color color);
    void AddImage(const ImageDraw& image);
    void AddText(const TextDraw& text);
    void Clear();
    bool empty() const { return items.empty(); }

    std::vector<Item> items;  // draw order
    std::vector<ImageDraw> images;
    std::vector<TextDraw> texts;
};

// A list drawn in the 3D scene: `toWorld` maps a list point (x, y, 0) to world space (so it carries any
// flip of y and the canvas's scale), depth-tested against the scene.
struct WorldDrawList {
    Matrix4x4 toWorld;
    DrawList2D list;
};

// What overlay sources fill each drawn frame: the screen list (drawn last, over everything) and world lists.
struct OverlayFrame {
    int screenWidth = 0, screenHeight = 0;  // drawable pixels
    DrawList2D screen;
    std::vector<WorldDrawList> world;
};

// The pixel size of a text run as it would be drawn (SDL_ttf with DejaVu Sans; no GL needed).
// `wrapWidth` <= 0 means no wrapping.
Vector2 MeasureText(const std::string& text, float fontSize, bool bold, float wrapWidth = 0);

}  // namespace engine
