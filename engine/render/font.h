// Text measurement with the fonts the renderer draws with (DejaVu Sans and DejaVu Sans Bold through
// SDL_ttf). Needs no window or GL, so layout code and headless runs can use it.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace engine {

// The pixel size of `text` drawn at `fontSize` pixels (lines broken at '\n', and at `wrapWidth` pixels
// when it is above 0). (0, 0) for empty text or when the font cannot be loaded (logged once).
Vector2 MeasureText(const std::string& text, float fontSize, bool bold, float wrapWidth = 0);

}  // namespace engine
