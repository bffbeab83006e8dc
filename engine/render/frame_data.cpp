/*
 * Collects a frame's draw lists and recycles their storage. Clear moves the batches' instance
 * vectors into a spare pool, NewBatch hands them out again, and Push appends flat vertices,
 * widening the last batch when it can.
 */
#include "engine/render/internal/frame_data.h"

namespace engine {

void FrameData::Clear() {
    hasCamera = false;
    background = Color::black();
    // A crowd's batches hold thousands of instances: keep their storage instead of growing it anew.
    for (std::vector<MeshBatch>* list : {&opaque, &transparent})
        for (MeshBatch& b : *list) {
            b.instances.clear();
            spareInstances_.push_back(std::move(b.instances));
        }
    opaque.clear();
    transparent.clear();
    sky.clear();
    shadows.clear();
    world.clear();
    worldBatches.clear();
    screen.clear();
    screenBatches.clear();
}

// The reference points into `list`, so adding another batch to that list may invalidate it.
MeshBatch& FrameData::NewBatch(std::vector<MeshBatch>& list) {
    MeshBatch& b = list.emplace_back();
    if (!spareInstances_.empty()) {
        b.instances = std::move(spareInstances_.back());
        spareInstances_.pop_back();
    }
    return b;
}

void FrameData::Push(std::vector<FlatVertex>& verts, std::vector<FlatBatch>& batches, FlatMode mode,
                     FlatBlend blend, const Texture2D* texture, const FlatVertex* v, int n, float vignette) {
    if (n <= 0) return;
    // Merging with the last batch alone keeps draw order. The batch must also end where `verts`
    // ends: first 6, count 6 grows only while `verts` holds 12.
    if (batches.empty() || batches.back().mode != mode || batches.back().blend != blend ||
        batches.back().texture != texture || batches.back().vignette != vignette ||
        batches.back().first + batches.back().count != int(verts.size()))
        batches.push_back({mode, blend, texture, int(verts.size()), 0, vignette});
    verts.insert(verts.end(), v, v + n);
    batches.back().count += n;
}

}  // namespace engine
