#include "engine/render/internal/frame_data.h"

namespace engine {

void FrameData::Clear() {
    hasCamera = false;
    background = Color::black();
    opaque.clear();
    transparent.clear();
    sky.clear();
    shadows.clear();
    world.clear();
    worldBatches.clear();
    screen.clear();
    screenBatches.clear();
}

void FrameData::Push(std::vector<FlatVertex>& verts, std::vector<FlatBatch>& batches, FlatMode mode,
                     FlatBlend blend, const Texture2D* texture, const FlatVertex* v, int n, float vignette) {
    if (n <= 0) return;
    if (batches.empty() || batches.back().mode != mode || batches.back().blend != blend ||
        batches.back().texture != texture || batches.back().vignette != vignette ||
        batches.back().first + batches.back().count != int(verts.size()))
        batches.push_back({mode, blend, texture, int(verts.size()), 0, vignette});
    verts.insert(verts.end(), v, v + n);
    batches.back().count += n;
}

}  // namespace engine
