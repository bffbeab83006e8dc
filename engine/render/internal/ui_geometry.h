// The UI's draw list as flat triangles (renderer internals, no GL): images with their sprite part and
// radial fills, text runs laid out in their rectangles. Screen canvases go to the screen list (pixels,
// y up), world canvases to the world list (depth-tested in the scene).
#pragma once

#include <vector>

#include "engine/render/internal/frame_data.h"
#include "engine/render/internal/text_cache.h"
#include "engine/ui/ui.h"

namespace engine {

void AddUICanvases(const std::vector<UICanvasDraw>& canvases, TextCache& text, FrameData& frame);

}  // namespace engine
