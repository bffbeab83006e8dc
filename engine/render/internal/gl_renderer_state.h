// GLRenderer's state: its programs, GPU copies of meshes and textures, and the steps of a frame
// (renderer internals, shared by the files of the GL backend).
#pragma once

#include "engine/platform/gl.h"
// The GL header first: it must precede any other GL header.

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/content/texture.h"
#include "engine/render/internal/gl_renderer.h"

namespace engine {

struct Matrix16 {
    float m[16];
    bool operator==(const Matrix16& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }
};

inline Matrix16 IdentityMatrix() {
    Matrix16 out{};
    for (int i = 0; i < 16; i += 5)
        out.m[i] = 1;
    return out;
}

// One sampler state for every texture: llvmpipe compiles a shader variant per sampler state (and
// trilinear sampling is costly code), so bilinear without mipmaps keeps start-up and frames short.
void SetSampler();

constexpr int kFlatModes = 5;

struct GLRenderer::State {
    std::weak_ptr<const int> context;
    bool failed = false;
    bool releaseUploadedPixels = false;  // see RenderSystem::SetReleaseUploadedPixels
    bool warnedReleased = false;         // a released picture was asked for: said once

    struct LitProgram {
        GLuint id = 0;
        GLint viewProj = -1, toLight = -1, lightColor = -1, ambient = -1, cameraPos = -1, opaque = -1;
        int64_t frame = -1;  // the frame whose uniforms it holds
        float opaqueValue = -1;
    } lit[2];  // untextured, textured
    struct FlatProgram {
        GLuint id = 0;
        GLint matrix = -1;
        Matrix16 current{};
        bool hasMatrix = false;
        GLint vignette = -1;  // FlatMode::Vignette only
        float vignetteValue = -1;
    } flat[kFlatModes];

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        size_t instanceBase = SIZE_MAX;  // the byte offset in instanceVbo its instance attributes point at
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint flatVao = 0, flatVbo = 0;
    GLsizeiptr flatCapacity = 0;
    GLuint white = 0;
    struct GpuTexture {
        Ref<Texture2D> texture;
        GLuint name = 0;
        uint32_t revision = 0;
    };
    std::vector<GpuTexture> textures;  // Texture2D::gpuHandle - 1
    std::vector<uint32_t> freeTextureSlots;
    std::vector<MeshInstance> instanceScratch;
    std::vector<FlatVertex> flatScratch;
    int64_t frames = 0;
    GLuint bound = 0;  // the program in use
    // The shader warm-up (WarmUpStage): stages done, and what its draws use until the last.
    static constexpr int kWarmUpStages = 7;
    int warmStage = 0;
    GLuint warmTexture = 0;
    GpuMesh warmMesh;
    // The texture bound to unit 0 and the blend function, as this frame last set them. A browser's GL
    // call costs microseconds, not a native call's tens of nanoseconds: a batch sets only what changed.
    enum class Blend { Unknown, Alpha, Additive, Shadow };
    GLuint texture = 0;
    Blend blend = Blend::Unknown;

    const FrameData* frame = nullptr;

    bool UseLit(bool textured, float opaque);
    bool UseFlat(FlatMode mode, const Matrix16& matrix, float vignette = 0);
    GpuMesh& MeshFor(const Mesh* m);
    GLuint TextureFor(const Texture2D* t);
    // Starts decoding every picture of the frame not decoded yet, so they decode on workers while the
    // passes before their upload run.
    void PrefetchTextures() const;
    void BindTexture(GLuint name);
    void SetBlend(Blend wanted);
    void SweepTextures();
    void DrawBatch(const MeshBatch& b, size_t& instanceOffset, RenderStats& stats);
    void DrawFlat(const std::vector<FlatBatch>& batches, int base, const Matrix16& matrix,
                  RenderStats& stats);
    void WarmUpStage();

    // Where each list of flat vertices starts in the frame's one flat buffer.
    struct FlatBases {
        int sky = 0, shadows = 0, world = 0, screen = 0;
    };
    // The steps of Draw, in the order it takes them. Each pass leaves the GL state the next one expects.
    void BeginFrame(uint32_t framebuffer);
    void UploadInstances();
    FlatBases UploadFlatVertices();
    size_t DrawOpaque(RenderStats& stats);  // the instances it used, where the transparent ones begin
    void DrawSky(int base, RenderStats& stats);
    void DrawShadows(int base, const Matrix16& viewProjection, RenderStats& stats);
    void DrawTransparent(size_t instanceOffset, RenderStats& stats);
    void DrawScreen(int base, RenderStats& stats);
    void EndFrame();
};

}  // namespace engine
