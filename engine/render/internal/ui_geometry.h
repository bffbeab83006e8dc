// The UI's draw list as flat triangles (renderer internals, no GL): images with their sprite part and
// radial fills, text runs laid out in their rectangles. Screen canvases go to the screen list (pixels,
// y up), world canvases to the world list (depth-tested in the scene).
#pragma once

#include <vector>

#include "engine/render/internal/frame_data.h"
#include "engine/render/internal/text_cache.h"
#include "engine/ui/ui.h"

namespace engine {

// The topmost screen image that hides the whole frame: a plain colour (no sprite, no fill, no vignette),
// fully opaque, its rectangle upright over every pixel. Nothing drawn before it shows: neither the scene
// nor world canvases nor the screen items under it.
struct ScreenCover {
    bool found = false;
    size_t canvas = 0, item = 0;  // where it is in the draw list
    Color color;
};
ScreenCover FindScreenCover(const std::vector<UICanvasDraw>& canvases, int width, int height);

// Every canvas's items, except those a cover hides, and the cover itself (it becomes the clear colour).
// Hidden texts still keep their rasterised runs alive, so the frame the cover goes away costs no more.
void AddUICanvases(const std::vector<UICanvasDraw>& canvases, TextCache& text, FrameData& frame,
                   const ScreenCover& cover = {});

}  // namespace engine
