// OpaqueOrder: the frame's opaque mesh instances, handed to the renderer as instanced batches drawn
// near to far (renderer internals).
//
// Batching by mesh alone draws every cube of a crowd before any of its cylinders, so a near robot's legs
// land on far robots' bodies already shaded. The software rasteriser skips shading for pixels that fail
// the depth test, so drawing near things first is cheaper: a large frame is cut into depth slices, near
// to far, batched by mesh within each. The picture is the same (opaque surfaces, depth-tested); only
// surfaces at exactly equal depth may swap which one wins. A small frame stays one slice, so its draw
// count does not grow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/internal/frame_data.h"

namespace engine {

class OpaqueOrder {
public:
    // Instances per depth slice, and the most slices (each slice costs a draw per mesh in it).
    static constexpr size_t kInstancesPerSlice = 256;
    static constexpr size_t kMaxSlices = 16;

    void Clear() { items_.clear(); }
    // One instance; `depth` is its distance in front of the camera.
    void Add(const Mesh* mesh, const Texture2D* texture, bool mirrored, float depth,
             const MeshInstance& inst);
    // Appends the batches to the frame's opaque list, near slices first; registration order within one.
    void Emit(FrameData& frame);

private:
    struct Item {
        float depth;
        const Mesh* mesh;
        const Texture2D* texture;
        bool mirrored;
        MeshInstance inst;
    };
    std::vector<Item> items_;
    std::vector<uint32_t> order_, sliceStart_;
};

}  // namespace engine
