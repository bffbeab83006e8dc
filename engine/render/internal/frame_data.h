// FrameData: everything one frame draws, gathered from the scene without GL (renderer internals).
// World-space values are in the engine's left-handed space; the projection takes them to GL clip space.
#pragma once

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// One mesh instance as the instanced shader reads it.
struct MeshInstance {
    float model[12];  // rows of the 3x4 local-to-world matrix
    float normal[9];  // columns of the normal matrix (cofactor of the 3x3 part, sign-corrected)
    float color[4];
    float emission[4];  // rgb added; w = 1 for an emissive (unlit) surface
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Texture2D* texture = nullptr;  // null: none (white)
    MaterialBlend blend = MaterialBlend::Opaque;
    bool mirrored = false;  // negative determinant: the winding flips
    std::vector<MeshInstance> instances;
};

// Vertex of everything drawn unlit: sky, shadows, lines, particles, UI.
struct FlatVertex {
    float position[3];
    float uv[2];
    float color[4];
};

enum class FlatMode {
    Colour,    // the vertex colour (no texture fetch: cheapest)
    Textured,  // colour x texture
    Disc,      // colour with a soft round alpha (particles)
    Shadow,    // a soft round blob: its alpha darkens what is under it
    Vignette,  // the colour, darkening to black towards the corners (FlatBatch::vignette at the corners)
};
enum class FlatBlend { Alpha, Additive };

struct FlatBatch {
    FlatMode mode = FlatMode::Colour;
    FlatBlend blend = FlatBlend::Alpha;
    const Texture2D* texture = nullptr;  // null: white
    int first = 0;                       // vertex index (triangles)
    int count = 0;
    float vignette = 0;  // Vignette: the black's opacity at the corners
};

struct FrameData {
    int width = 0, height = 0;
    bool hasCamera = false;
    Matrix4x4 viewProjection;  // world -> GL clip
    Vector3 cameraPosition;
    Vector3 cameraRight, cameraUp, cameraForward;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background = Color::black();
    Color skyTop, skyBottom;
    Vector3 toLight{0, 1, 0};           // unit, towards the light
    Color lightColor = Color::white();  // colour x intensity
    Color ambient;

    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;  // back to front

    std::vector<FlatVertex> sky;      // NDC triangles, coloured per vertex
    std::vector<FlatVertex> shadows;  // world triangles on the ground plane
    std::vector<FlatVertex> world;    // lines, particles, world-space canvases
    std::vector<FlatBatch> worldBatches;
    std::vector<FlatVertex> screen;  // screen-space canvases: pixels, y up
    std::vector<FlatBatch> screenBatches;

    // Empties the frame for the next one; the batches' instance storage is kept for reuse.
    void Clear();
    // A new empty batch at the end of `list`, reusing storage a cleared frame kept.
    MeshBatch& NewBatch(std::vector<MeshBatch>& list);
    // Appends vertices to a list, merging with the previous batch when the state matches.
    static void Push(std::vector<FlatVertex>& verts, std::vector<FlatBatch>& batches, FlatMode mode,
                     FlatBlend blend, const Texture2D* texture, const FlatVertex* v, int n,
                     float vignette = 0);

private:
    std::vector<std::vector<MeshInstance>> spareInstances_;
};

}  // namespace engine
