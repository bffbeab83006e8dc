// Image: a sprite on a UI rectangle (or a plain colour rectangle without one), whole or partly filled.
#pragma once

#include "engine/content/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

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
    // A plain colour rectangle only (no sprite): darkens towards its corners, black of this opacity
    // (0..1) at the corners and none inside the middle 45 % of the way out, as a vignette picture laid
    // over it would look, but drawn in one layer computed per pixel: on a software rasteriser a second
    // full-screen layer, and a texture fetch per pixel, cost more than the rest of the screen.
    float vignette = 0;

    // Sets the RectTransform's size to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

    static void Describe(ClassBuilder<Image>& c) {
        c.Field("sprite", &Image::sprite);
        c.Field("fillAmount", &Image::fillAmount);
        c.Field("fillMethod", &Image::fillMethod);
        c.Field("fillOrigin", &Image::fillOrigin);
        c.Field("fillClockwise", &Image::fillClockwise);
        c.Field("preserveAspect", &Image::preserveAspect);
        c.Field("vignette", &Image::vignette).Range(0, 1);
    }
};

}  // namespace engine
