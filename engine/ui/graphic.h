// Graphic: what a UI object draws (Image, Text). Its colour is multiplied by the tint of the button
// that targets it. A graphic with raycastTarget takes touches: the topmost one under a finger decides
// what is pressed (the button on it or on an ancestor), or blocks the touch when there is none (an
// overlay). A disabled graphic is neither drawn nor hit.
#pragma once

#include <string>

#include "engine/content/texture.h"
#include "engine/object/behaviour.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
    ENGINE_CLASS(Graphic, Behaviour)

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The button tint applied on top of color (white unless a button targets this graphic).
    Color tint() const { return tint_; }
    Color drawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }
    void SetTint(Color c) { tint_ = c; }  // for Button

    static void Describe(ClassBuilder<Graphic>& c) {
        c.Field("color", &Graphic::color);
        c.Field("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    Graphic() = default;

private:
    Color tint_ = Color::white();
};

// How a partly filled image is cut. Horizontal: from fillOrigin Left or Right; Vertical: from Bottom
// or Top; Radial360: a sweep starting at fillOrigin (Top by default), clockwise unless told otherwise.
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

template <>
struct EnumNames<FillMethod> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
        return n;
    }
    static constexpr bool flags = false;
};
template <>
struct EnumNames<FillOrigin> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}};
        return n;
    }
    static constexpr bool flags = false;
};

// A sprite (or a plain colour rectangle without one). fillAmount below 1 shows that part of it.
class Image final : public Graphic {
    ENGINE_CLASS(Image, Graphic)

    Ref<Sprite> sprite;
    float fillAmount = 1;  // 0..1 (clamped when drawn)
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, centred

    // Sets the RectTransform's size to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

    static void Describe(ClassBuilder<Image>& c) {
        c.Field("sprite", &Image::sprite);
        c.Field("fillAmount", &Image::fillAmount);
        c.Field("fillMethod", &Image::fillMethod);
        c.Field("fillOrigin", &Image::fillOrigin);
        c.Field("fillClockwise", &Image::fillClockwise);
        c.Field("preserveAspect", &Image::preserveAspect);
    }
};

// Where text sits in its rectangle; also the child alignment of layout groups.
enum class TextAnchor {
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

template <>
struct EnumNames<TextAnchor> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> n = {
            {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
        return n;
    }
    static constexpr bool flags = false;
};
// 0 left / upper, 0.5 centre / middle, 1 right / lower.
inline float HorizontalFactor(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float VerticalFactor(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

// A line or block of text in DejaVu Sans. The renderer measures, wraps inside the rectangle and
// rasterises; this component keeps the data. Texts take no touches unless raycastTarget is set.
class Text final : public Graphic {
    ENGINE_CLASS(Text, Graphic)

    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;  // canvas units (the height of a line is about 1.17 of it)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // A layout estimate of the width of the longest line, canvas units (about 0.6 em per character);
    // the renderer's measurement is the real one.
    float EstimateWidth() const;

    static void Describe(ClassBuilder<Text>& c) {
        c.Field("text", &Text::text);
        c.Field("fontSize", &Text::fontSize);
        c.Field("alignment", &Text::alignment);
        c.Field("bold", &Text::bold);
    }
};

}  // namespace engine
