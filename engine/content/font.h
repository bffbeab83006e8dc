// The fonts text is drawn with (DejaVu Sans and DejaVu Sans Bold through SDL_ttf): measuring for layout,
// rasterising for the renderer. Needs no window or GL, so layout code and headless runs can use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// The pixel size of `text` drawn at `fontSize` pixels (lines broken at '\n', and at `wrapWidth` pixels
// when it is above 0). (0, 0) for empty text or when the font cannot be loaded (logged once).
Vector2 MeasureText(const std::string& text, float fontSize, bool bold, float wrapWidth = 0);

// `text` as RGBA pixels (white, alpha = coverage) into `rgba` (may be null to size only), lines broken at
// `wrapWidth` pixels (0: only at '\n') and aligned left (0), centre (1) or right (2). False for empty
// text or when no font loads.
bool RasteriseText(const std::string& text, int pixelSize, bool bold, int wrapWidth, int hAlign, int& w,
                   int& h, std::vector<uint8_t>* rgba);

}  // namespace engine
