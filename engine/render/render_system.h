// RenderSystem: the frame system that draws the scene in the Render phase — the camera that draws
// (Camera::main), its sky, one directional light with per-pixel lighting, blob shadows on the ground
// plane, mesh renderers batched by mesh and texture, line renderers, particles, world-space canvases in
// the scene and screen-space canvases on top. Without a surface it only simulates (particles): headless runs
// need no GL at all.
//
// Render components register themselves when enabled, so looking the system up is rarely needed
// except to attach a surface or read back a frame:
//     auto& render = world.GetSystem<RenderSystem>();
//     render.SetSurface(window.get());
//     world.RunFrame(dt);
//     render.SaveScreenshot("shot.png");   // the frame just drawn, before Present()
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/frame_pixels.h"
#include "engine/render/mesh.h"
#include "engine/world/frame_system.h"

namespace engine {

class World;
class GLSurface;
class MeshRenderer;
class Camera;
class Light;
class SkyGradient;
class LineRenderer;
class ParticleSystem;
struct FrameData;
struct UICanvasDraw;
class GLRenderer;
class TextCache;
class OpaqueOrder;

struct RenderSettings {
    Color ambientColor{0.42f, 0.44f, 0.50f, 1};
    bool blobShadows = true;
    float shadowPlaneHeight = 0;    // world y of the ground that receives blob shadows
    float shadowStrength = 0.45f;   // darkening under a caster on the ground, 0..1
    float shadowFadeHeight = 5;     // metres above the ground where a blob has faded out
    float shadowMaxCasterSize = 4;  // wider casters (floors, walls) cast none
};

// The passes of a drawn frame, in drawing order (for profiling).
enum class RenderPass { Build, Upload, Opaque, Sky, Shadows, Transparent, World, Screen, Count };
const char* ToString(RenderPass pass);

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    int particles = 0;
    int culledInstances = 0;  // mesh renderers left out as wholly outside the view
    // With RenderSystem::profilePasses set: the processor time (every thread of the process, so the
    // rasteriser's threads too) each pass took, in ms. The GL work is finished after each pass, which
    // costs a little; off, these stay 0.
    double passMs[int(RenderPass::Count)] = {};
};

class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    unsigned phases() const override { return PhaseBit(FramePhase::Render); }
    void RunPhase(FramePhase phase) override;
    void OnWorldShutdown() override;

    // Where frames are drawn; null stops drawing (simulation goes on). GL objects are made on the first
    // drawn frame. A surface destroyed while attached stops drawing (with an error line), safely.
    void SetSurface(GLSurface* surface);
    GLSurface* surface() const { return surface_; }

    RenderSettings& settings() { return settings_; }

    // The camera that draws (see camera.h) and the light in use, or null.
    Camera* currentCamera() const;
    Light* currentLight() const;
    // The scene's sky in use (see sky_gradient.h), or null: the camera's own colours then.
    SkyGradient* currentSky() const;

    // The frame drawn last (call before the surface's Present). False without a surface or frame.
    bool ReadPixels(FramePixels& out);
    // Writes the frame drawn last to a PNG; false (and an error line) on failure.
    bool SaveScreenshot(const std::string& path);

    const RenderStats& stats() const { return stats_; }
    // Benchmarks set this to time each pass (see RenderStats::passMs).
    static inline bool profilePasses = false;

    // Builds the frame's draw data without drawing (the GL backend's input; also for tests).
    void BuildFrame(FrameData& frame);

    // ---- registration (render components call these) ----
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(SkyGradient* s);
    void Remove(SkyGradient* s);
    void Add(LineRenderer* l);
    void Remove(LineRenderer* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // The current world's render system, created on first use (null without a world).
    static RenderSystem* Of(World* world);
    static RenderSystem* Current();
    // The current world's render system if it exists (for removal during teardown).
    static RenderSystem* FindCurrent();

private:
    template <class T>
    struct Registry {
        std::vector<T*> items;  // in registration order; null holes until compacted
        size_t holes = 0;
        void Add(T* t);
        void Remove(T* t);
        void Compact();
    };

    struct ShadowCaster {
        const void* group;  // the parent transform: parts of one model share one blob
        Bounds bounds;
    };
    struct SortedInstance;
    void Simulate();
    void Draw();
    // The steps of BuildFrame, in its order (build_frame.cpp).
    void SetFrameLight(FrameData& f) const;
    void SetFrameCamera(const Camera& cam, FrameData& f) const;
    void AddMeshes(FrameData& f);
    void AddBlobShadows(std::vector<ShadowCaster>& casters, FrameData& f) const;
    void AddTransparentBatches(std::vector<SortedInstance>& transparent, FrameData& f) const;
    void AddSky(const Camera& cam, FrameData& f) const;
    void AddLines(FrameData& f) const;
    void AddParticles(FrameData& f);

    World& world_;
    GLSurface* surface_ = nullptr;
    std::weak_ptr<const int> surfaceToken_;  // expires with the surface's context
    std::unique_ptr<GLRenderer> gl_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<OpaqueOrder> opaque_;  // the frame's opaque instances, ordered near to far
    std::vector<ShadowCaster> casters_;    // the frame's blob shadow casters
    RenderSettings settings_;
    RenderStats stats_;
    Registry<MeshRenderer> renderers_;
    Registry<Camera> cameras_;
    Registry<Light> lights_;
    Registry<SkyGradient> skies_;
    Registry<LineRenderer> lines_;
    Registry<ParticleSystem> particles_;
    std::vector<UICanvasDraw> uiLists_;
    std::unique_ptr<FrameData> frame_;
    bool drewFrame_ = false;
};

// For --screenshot in a headless run (no window, no GL until now): runs the world's next frame drawn
// into an offscreen GL context of the screen's size, made for that frame only, and writes it to `path`
// as a PNG. False, with an error line, when no GL context can be made or the file cannot be written
// (the frame runs all the same).
bool RunFrameToPng(World& world, double realDeltaSeconds, const std::string& path);

}  // namespace engine
