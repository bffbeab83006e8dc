/*
 * Keeps lists of the world's drawable components, cameras, lights and skies, and once per render
 * phase steps the particles, draws to the attached surface and tidies the lists. Components hold
 * their own list index in systemSlot, which makes removal immediate and leaves a null hole that
 * loops must skip. The GL renderer is tied to one surface's context: it is created by the first
 * draw and dropped when the surface changes.
 */
#include "engine/render/render_system.h"

#include "engine/base/log.h"
#include "engine/input/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/internal/frame_data.h"
#include "engine/render/internal/gl_renderer.h"
#include "engine/render/internal/opaque_order.h"
#include "engine/render/internal/pass_timer.h"
#include "engine/render/internal/text_cache.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky_gradient.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"

namespace engine {

const char* ToString(RenderPass pass) {
    static const char* const names[] = {"build",   "upload",      "opaque", "sky",
                                        "shadows", "transparent", "world",  "screen"};
    int i = int(pass);
    return i >= 0 && i < int(RenderPass::Count) ? names[i] : "?";
}

// ---- registry ----

template <class T>
void RenderSystem::Registry<T>::Add(T* t) {
    // The slot number alone proves nothing, so the entry is compared too; adding a listed item
    // again changes nothing.
    if (t->systemSlot >= 0 && size_t(t->systemSlot) < items.size() && items[size_t(t->systemSlot)] == t)
        return;
    t->systemSlot = int(items.size());
    items.push_back(t);
}

template <class T>
void RenderSystem::Registry<T>::Remove(T* t) {
    // The entry becomes null rather than being erased, so the other slots stay right and a loop
    // over the list can go on. A second Remove, as from a destructor after OnDisable, finds slot
    // -1 and returns.
    int slot = t->systemSlot;
    t->systemSlot = -1;
    if (slot < 0 || size_t(slot) >= items.size() || items[size_t(slot)] != t) return;
    items[size_t(slot)] = nullptr;
    ++holes;
}

template <class T>
void RenderSystem::Registry<T>::Compact() {
    // Waits until a quarter of the entries are holes: with 100 entries, 24 holes are left alone
    // and 25 are squeezed out. The order of the rest is kept.
    if (holes == 0 || holes * 4 < items.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r)
        if (items[r]) {
            items[r]->systemSlot = int(w);
            items[w++] = items[r];
        }
    items.resize(w);
    holes = 0;
}

RenderSystem::RenderSystem(World& world)
    : world_(world), opaque_(std::make_unique<OpaqueOrder>()), frame_(std::make_unique<FrameData>()) {}

RenderSystem::~RenderSystem() {
    SetSurface(nullptr);
}

RenderSystem* RenderSystem::Of(World* world) {
    return world ? &world->GetSystem<RenderSystem>() : nullptr;
}
RenderSystem* RenderSystem::Current() {
    return Of(World::Current());
}
RenderSystem* RenderSystem::FindCurrent() {
    World* w = World::Current();
    return w ? w->FindSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Add(MeshRenderer* r) {
    renderers_.Add(r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    renderers_.Remove(r);
}
void RenderSystem::Add(Camera* c) {
    cameras_.Add(c);
}
void RenderSystem::Remove(Camera* c) {
    cameras_.Remove(c);
}
void RenderSystem::Add(Light* l) {
    lights_.Add(l);
}
void RenderSystem::Remove(Light* l) {
    lights_.Remove(l);
}
void RenderSystem::Add(SkyGradient* s) {
    skies_.Add(s);
}
void RenderSystem::Remove(SkyGradient* s) {
    skies_.Remove(s);
}
void RenderSystem::Add(LineRenderer* l) {
    lines_.Add(l);
}
void RenderSystem::Remove(LineRenderer* l) {
    lines_.Remove(l);
}
void RenderSystem::Add(ParticleSystem* p) {
    particles_.Add(p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    particles_.Remove(p);
}

// The destructor's own SetSurface(nullptr) then finds no surface and returns at once.
void RenderSystem::OnWorldShutdown() {
    // Components unregister as the scene is torn down; drop any GL objects while the context may live.
    SetSurface(nullptr);
}

void RenderSystem::SetSurface(GLSurface* surface) {
    if (surface == surface_) return;
    // The old surface may already be gone (its token then has expired): only touch it while it lives.
    if (gl_ && surface_ && !surfaceToken_.expired()) surface_->MakeCurrent();
    gl_.reset();  // GL objects belong to the old context
    surface_ = surface;
    // The weak token tells whether the surface still lives without touching it; Draw and
    // ReadPixels test it before they use the pointer.
    surfaceToken_ = surface ? surface->contextToken() : std::weak_ptr<const int>();
    // ReadPixels refuses until the new surface has had a frame.
    drewFrame_ = false;
}

// The highest depth wins, and between equal depths the higher enableStamp. Returns null when no
// camera is active and enabled.
Camera* RenderSystem::currentCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_.items) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->enableStamp > best->enableStamp))
            best = c;
    }
    return best;
}

Light* RenderSystem::currentLight() const {
    Light* best = nullptr;
    // The comparison is strict, so of equally bright lights the one earlier in the list stays.
    for (Light* l : lights_.items)
        if (l && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

SkyGradient* RenderSystem::currentSky() const {
    SkyGradient* best = nullptr;
    for (SkyGradient* s : skies_.items)
        if (s && s->isActiveAndEnabled() && (!best || s->enableStamp > best->enableStamp)) best = s;
    return best;
}

void RenderSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    // A paused world skips the particle step but is still drawn.
    if (!world_.paused()) Simulate();
    if (surface_) Draw();
    // Compacting moves entries, so it waits until the passes over the lists are done. It runs
    // without a surface too, or holes would pile up in headless runs.
    renderers_.Compact();
    cameras_.Compact();
    lights_.Compact();
    skies_.Compact();
    lines_.Compact();
    particles_.Compact();
}

// The size is read again on each turn, so a particle system added by another one's step is itself
// stepped in this frame.
void RenderSystem::Simulate() {
    float dt = world_.time().deltaTime;
    // Index loop: a system may be removed (holes appear) but the list is never compacted mid-pass.
    for (size_t i = 0; i < particles_.items.size(); ++i)
        if (ParticleSystem* p = particles_.items[i]) p->Simulate(dt);
}

void RenderSystem::Draw() {
    // Must come before any use of surface_, which may dangle by now. Clearing the pointer also
    // means the error is logged once, as RunPhase then stops calling Draw.
    if (surfaceToken_.expired()) {
        Log::Error("[RENDER] the surface was destroyed while attached; drawing stops");
        surface_ = nullptr;
        gl_.reset();
        return;
    }
    // This failure keeps the surface, so the next frame tries again; a GL renderer that cannot
    // start detaches it below.
    if (!surface_->MakeCurrent()) {
        Log::Error("[RENDER] cannot make the GL context current; the frame is not drawn");
        return;
    }
    if (!gl_) {
        std::string error;
        gl_ = GLRenderer::Create(surface_->contextToken(), error);
        if (!gl_) {
            Log::Error("[RENDER] the GL renderer does not start: " + error + "; drawing stops");
            surface_ = nullptr;
            return;
        }
    }
    if (!text_) text_ = std::make_unique<TextCache>();
    // Set ahead of BuildFrame, so the frame is built against the surface's present size.
    Screen::SetSize(surface_->drawableWidth(), surface_->drawableHeight());
    stats_ = {};
    // Without profilePasses the timer is given null instead of the stats.
    PassTimer timer(profilePasses ? &stats_ : nullptr);
    BuildFrame(*frame_);
    timer.Mark(RenderPass::Build);
    gl_->Draw(*frame_, surface_->framebuffer(), stats_);
    text_->EndFrame();
    drewFrame_ = true;
}

bool RenderSystem::ReadPixels(FramePixels& out) {
    // The order matters: the token is tested before MakeCurrent touches the surface.
    if (!surface_ || !gl_ || !drewFrame_ || surfaceToken_.expired() || !surface_->MakeCurrent()) return false;
    return gl_->ReadPixels(surface_->framebuffer(), surface_->drawableWidth(), surface_->drawableHeight(),
                           out);
}

// The pixels are read first, so a failed read never gets as far as writing to `path`.
bool RenderSystem::SaveScreenshot(const std::string& path) {
    FramePixels img;
    if (!ReadPixels(img)) {
        Log::Error("[RENDER] no frame to save as " + path + " (no surface attached, or nothing drawn yet)");
        return false;
    }
    std::string error;
    if (!img.WritePng(path, error)) {
        Log::Error("[RENDER] screenshot: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
