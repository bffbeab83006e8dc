// The house style of the generated art: a bright flat palette, bold dark outlines, a soft top-lit
// gradient with a darker rim along the lower right and a light band inside the upper left.
// Sizes are in drawing units of a 256-unit box; the canvas transform scales them to the image.
#pragma once

#include "tools/spritegen/raster.h"

namespace spritegen {

namespace palette {
inline const Rgba kInk = Hex(0x1E1836);
inline const Rgba kWhite = Hex(0xFFFFFF);
inline const Rgba kCloud = Hex(0xE4EAF4);
inline const Rgba kSilver = Hex(0xB4BFD0);
inline const Rgba kSteel = Hex(0x7A869C);
inline const Rgba kSlate = Hex(0x4A5368);
inline const Rgba kRed = Hex(0xFF4757);
inline const Rgba kOrange = Hex(0xFF8F1F);
inline const Rgba kYellow = Hex(0xFFD23F);
inline const Rgba kLime = Hex(0x9BE23C);
inline const Rgba kGreen = Hex(0x2ED47A);
inline const Rgba kTeal = Hex(0x1FD1C1);
inline const Rgba kCyan = Hex(0x38C6FF);
inline const Rgba kBlue = Hex(0x3D7BFF);
inline const Rgba kPurple = Hex(0x9B5CFF);
inline const Rgba kViolet = Hex(0x5B2FB8);
inline const Rgba kPink = Hex(0xFF5CA8);
inline const Rgba kSkin = Hex(0xF6C39B);
inline const Rgba kBrown = Hex(0xA8683A);
}  // namespace palette

constexpr float kOutline = 8.0f;  // visible outline width around a shape

// Ink around a shape: the shape widened by `width` on every side, painted in the outline colour.
void Outline(Canvas& canvas, const Path& shape, float width = kOutline, Rgba ink = palette::kInk);
// The shaded fill of a shape (no outline): BaseFill then Rim. With a clip, only inside it.
void Body(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip = nullptr);
// The soft top-to-bottom gradient alone.
void BaseFill(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip = nullptr);
// The darker lower-right rim and the light upper-left band, laid over whatever fills the shape.
void Rim(Canvas& canvas, const Path& shape, Rgba colour, const Mask* clip = nullptr);
// Outline, then body: the common way to draw one part.
void Toon(Canvas& canvas, const Path& shape, Rgba colour, float outline = kOutline);
// Ink lines drawn over a body (details such as seams and creases); `width` is the full line width.
void InkLine(Canvas& canvas, const std::vector<Vec>& points, float width = 7.0f, Rgba ink = palette::kInk);
// A small white glossy oval.
void Glint(Canvas& canvas, Vec centre, float rx, float ry, float degrees = -35.0f, float alpha = 0.85f);
// A four-pointed sparkle.
void Sparkle(Canvas& canvas, Vec centre, float size, Rgba colour = palette::kWhite);

}  // namespace spritegen
