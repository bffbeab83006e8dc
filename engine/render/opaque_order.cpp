/*
 * Turns the opaque instances gathered by Add into batches that share mesh, texture and mirroring.
 * Emit splits large sets into depth slices and writes them from the lowest depth up, while small
 * sets go out in the order they were added.
 */
#include "engine/render/internal/opaque_order.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Searches from `first` on, so a slice never joins a batch of an earlier one. `hint` remembers the
// last match, which makes a run of equal keys cost one comparison.
MeshBatch& FindBatch(FrameData& f, size_t first, const Mesh* mesh, const Texture2D* tex, bool mirrored,
                     size_t& hint) {
    auto same = [&](const MeshBatch& b) {
        return b.mesh == mesh && b.texture == tex && b.mirrored == mirrored;
    };
    std::vector<MeshBatch>& batches = f.opaque;
    if (hint >= first && hint < batches.size() && same(batches[hint])) return batches[hint];
    for (size_t i = first; i < batches.size(); ++i)
        if (same(batches[i])) {
            hint = i;
            return batches[i];
        }
    MeshBatch& b = f.NewBatch(batches);
    b.mesh = mesh;
    b.texture = tex;
    b.blend = MaterialBlend::Opaque;
    b.mirrored = mirrored;
    hint = batches.size() - 1;
    return b;
}

}  // namespace

void OpaqueOrder::Add(const Mesh* mesh, const Texture2D* texture, bool mirrored, float depth,
                      const MeshInstance& inst) {
    // A NaN or infinite depth would spoil the range and the cast to a slice number in Emit.
    items_.push_back({std::isfinite(depth) ? depth : 0.0f, mesh, texture, mirrored, inst});
}

void OpaqueOrder::Emit(FrameData& f) {
    const size_t n = items_.size();
    // An empty list gives one slice and returns below, before items_[0] is read.
    const size_t slices = std::clamp(n / kInstancesPerSlice, size_t(1), kMaxSlices);
    size_t hint = 0;
    if (slices == 1) {
        for (const Item& it : items_)
            FindBatch(f, 0, it.mesh, it.texture, it.mirrored, hint).instances.push_back(it.inst);
        return;
    }
    float lo = items_[0].depth, hi = lo;
    for (const Item& it : items_)
        lo = std::min(lo, it.depth), hi = std::max(hi, it.depth);
    const float scale = hi > lo ? float(slices) / (hi - lo) : 0.0f;
    // With 4 slices over depths 0 to 20, depth 7 gives 1.4, slice 1; depth 20 gives 4, which min
    // brings back to 3.
    auto sliceOf = [&](const Item& it) { return std::min(slices - 1, size_t((it.depth - lo) * scale)); };
    // A counting sort by slice keeps registration order within each.
    sliceStart_.assign(slices + 1, 0);
    for (const Item& it : items_)
        ++sliceStart_[sliceOf(it) + 1];
    for (size_t s = 0; s < slices; ++s)
        sliceStart_[s + 1] += sliceStart_[s];
    order_.resize(n);
    // Placing items advances the starts: slice sizes 2, 0, 3 give starts 0, 2, 2, which end as 2,
    // 2, 5. That is why the loop below reads sliceStart_[s] as the slice's end.
    for (size_t i = 0; i < n; ++i)
        order_[sliceStart_[sliceOf(items_[i])]++] = uint32_t(i);
    size_t at = 0;
    for (size_t s = 0; s < slices; ++s) {
        const size_t first = f.opaque.size(), end = sliceStart_[s];
        for (; at < end; ++at) {
            const Item& it = items_[order_[at]];
            FindBatch(f, first, it.mesh, it.texture, it.mirrored, hint).instances.push_back(it.inst);
        }
    }
}

}  // namespace engine
