#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/text_cache.h"
#include "engine/world/world.h"

namespace engine {
namespace {

FlatVertex Vtx(Vector3 p, float u, float v, Color c) {
    return {{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

void PushQuad(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    // a = (u0, v0), b = (u1, v0), c = (u1, v1), d = (u0, v1)
    FlatVertex va = Vtx(a, u0, v0, col), vb = Vtx(b, u1, v0, col), vc = Vtx(c, u1, v1, col),
               vd = Vtx(d, u0, v1, col);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// Normal matrix of the 3x3 part of m: its cofactor matrix (the inverse transpose times the determinant),
// sign-corrected so mirrored objects keep outward normals. Columns, as the shader reads them.
void NormalMatrix(const Matrix4x4& m, float out[9], bool& mirrored) {
    auto a = [&](int r, int c) { return m.m[c][r]; };
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
          c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
          c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
          c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    mirrored = det < 0;
    float s = mirrored ? -1.0f : 1.0f;
    // The normal matrix N = cofactor matrix C (N[r][c] = C[r][c]); stored by columns.
    float cols[9] = {c00, c10, c20, c01, c11, c21, c02, c12, c22};
    for (int i = 0; i < 9; ++i)
        out[i] = cols[i] * s;
}

void FillInstance(MeshInstance& inst, const Matrix4x4& m, const Material* mat, bool& mirrored) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            inst.model[r * 4 + c] = m.m[c][r];
    NormalMatrix(m, inst.normal, mirrored);
    Color col = mat ? mat->color() : Color(0.8f, 0.8f, 0.8f, 1);
    Color em = mat ? mat->emissionColor() : Color::black();
    inst.color[0] = col.r, inst.color[1] = col.g, inst.color[2] = col.b, inst.color[3] = col.a;
    inst.emission[0] = em.r, inst.emission[1] = em.g, inst.emission[2] = em.b;
    inst.emission[3] = (mat && mat->emissive()) ? 1.0f : 0.0f;
}

MeshBatch& FindBatch(std::vector<MeshBatch>& batches, const Mesh* mesh, const Texture2D* tex,
                     MaterialBlend blend, bool mirrored, size_t& hint) {
    auto same = [&](const MeshBatch& b) {
        return b.mesh == mesh && b.texture == tex && b.blend == blend && b.mirrored == mirrored;
    };
    if (hint < batches.size() && same(batches[hint])) return batches[hint];
    for (size_t i = 0; i < batches.size(); ++i)
        if (same(batches[i])) {
            hint = i;
            return batches[i];
        }
    batches.push_back({mesh, tex, blend, mirrored, {}});
    hint = batches.size() - 1;
    return batches.back();
}

// ---- 2D lists into flat vertices ----

struct FlatSink {
    std::vector<FlatVertex>& verts;
    std::vector<FlatBatch>& batches;
    const Matrix4x4* toWorld;  // null: screen pixels
    Vector3 Map(float x, float y) const {
        return toWorld ? toWorld->MultiplyPoint({x, y, 0}) : Vector3{x, y, 0};
    }
    void Add(const Texture2D* tex, const std::vector<FlatVertex>& v) {
        FrameData::Push(verts, batches, tex ? FlatMode::Textured : FlatMode::Colour, FlatBlend::Alpha, tex,
                        v.data(), int(v.size()));
    }
};

void AddImage(FlatSink& sink, const ImageDraw& img) {
    Rect2D r = img.rect;
    if (r.width <= 0 || r.height <= 0 || img.color.a <= 0) return;
    float fill = Mathf::Clamp01(img.fillAmount);
    if (img.fill != FillMethod::None && fill <= 0) return;
    const Texture2D* tex = img.texture.get();
    Rect2D uv = img.uv;
    std::vector<FlatVertex> v;
    auto uvAt = [&](float x, float y) {  // texture coordinates of a point of the rectangle
        return Vector2{uv.x + (x - r.x) / r.width * uv.width, uv.y + (y - r.y) / r.height * uv.height};
    };
    auto vert = [&](float x, float y) {
        Vector2 t = uvAt(x, y);
        return Vtx(sink.Map(x, y), t.x, t.y, img.color);
    };
    auto rect = [&](float x0, float y0, float x1, float y1) {
        FlatVertex a = vert(x0, y0), b = vert(x1, y0), c = vert(x1, y1), d = vert(x0, y1);
        v.insert(v.end(), {a, b, c, a, c, d});
    };
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    switch (img.fill) {
        case FillMethod::None:
            rect(x0, y0, x1, y1);
            break;
        case FillMethod::Horizontal:
            if (img.fillOrigin == FillOrigin::Right)
                rect(x1 - r.width * fill, y0, x1, y1);
            else
                rect(x0, y0, x0 + r.width * fill, y1);
            break;
        case FillMethod::Vertical:
            if (img.fillOrigin == FillOrigin::Top)
                rect(x0, y0, x1, y0 + r.height * fill);
            else
                rect(x0, y1 - r.height * fill, x1, y1);
            break;
        case FillMethod::Radial360: {
            // A fan from the centre along the rectangle's edge, from the origin side, through the filled
            // angle.
            float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = r.width * 0.5f, hh = r.height * 0.5f;
            // Angles in screen space (y down): 0 = right, 90 = down.
            float start = img.fillOrigin == FillOrigin::Top      ? -90
                          : img.fillOrigin == FillOrigin::Right  ? 0
                          : img.fillOrigin == FillOrigin::Bottom ? 90
                                                                 : 180;
            float sweep = 360 * fill * (img.fillClockwise ? 1.0f : -1.0f);
            auto edge = [&](float deg) {
                float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
                float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                   std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
                return Vector2{cx + dx * t, cy + dy * t};
            };
            // Break the sweep at every corner so the fan follows the edges exactly.
            std::vector<float> angles{start};
            float corners[4] = {std::atan2(-hh, hw) * Mathf::Rad2Deg, std::atan2(hh, hw) * Mathf::Rad2Deg,
                                std::atan2(hh, -hw) * Mathf::Rad2Deg, std::atan2(-hh, -hw) * Mathf::Rad2Deg};
            std::vector<float> inner;
            for (int turn = -1; turn <= 2; ++turn)
                for (float c : corners) {
                    float a = c + 360.0f * float(turn);
                    bool inside =
                        sweep > 0 ? (a > start && a < start + sweep) : (a < start && a > start + sweep);
                    if (inside) inner.push_back(a);
                }
            std::sort(inner.begin(), inner.end());
            if (sweep < 0) std::reverse(inner.begin(), inner.end());
            angles.insert(angles.end(), inner.begin(), inner.end());
            angles.push_back(start + sweep);
            FlatVertex centre = vert(cx, cy);
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                Vector2 p = edge(angles[i]), q = edge(angles[i + 1]);
                v.insert(v.end(), {centre, vert(p.x, p.y), vert(q.x, q.y)});
            }
            break;
        }
    }
    sink.Add(tex, v);
}

void AddText(FlatSink& sink, TextCache& cache, const TextDraw& t) {
    if (t.text.empty() || t.color.a <= 0) return;
    int align = int(t.align);
    int h = align % 3, vert = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    int wrap = t.wrap && t.rect.width > 0 ? int(t.rect.width) : 0;
    const Texture2D* tex = cache.Get(t.text, int(std::lround(t.fontSize)), t.bold, wrap, h);
    if (!tex) return;
    float w = float(tex->width()), hh = float(tex->height());
    float x = t.rect.x + (t.rect.width - w) * 0.5f * float(h);
    float y = t.rect.y + (t.rect.height - hh) * 0.5f * float(vert);
    if (!sink.toWorld) {  // whole pixels keep screen text crisp
        x = std::round(x);
        y = std::round(y);
    }
    std::vector<FlatVertex> v;
    FlatVertex a = Vtx(sink.Map(x, y), 0, 0, t.color), b = Vtx(sink.Map(x + w, y), 1, 0, t.color),
               c = Vtx(sink.Map(x + w, y + hh), 1, 1, t.color), d = Vtx(sink.Map(x, y + hh), 0, 1, t.color);
    v.insert(v.end(), {a, b, c, a, c, d});
    sink.Add(tex, v);
}

void AddList(FlatSink& sink, TextCache& cache, const DrawList2D& list) {
    for (const DrawList2D::Item& item : list.items) {
        if (item.kind == DrawList2D::Item::Image)
            AddImage(sink, list.images[item.index]);
        else
            AddText(sink, cache, list.texts[item.index]);
    }
}

}  // namespace

// ---- registry ----

template <class T>
void RenderSystem::Registry<T>::Add(T* t) {
    if (t->systemSlot >= 0 && size_t(t->systemSlot) < items.size() && items[size_t(t->systemSlot)] == t)
        return;
    t->systemSlot = int(items.size());
    items.push_back(t);
}

template <class T>
void RenderSystem::Registry<T>::Remove(T* t) {
    int slot = t->systemSlot;
    t->systemSlot = -1;
    if (slot < 0 || size_t(slot) >= items.size() || items[size_t(slot)] != t) return;
    items[size_t(slot)] = nullptr;
    ++holes;
}

template <class T>
void RenderSystem::Registry<T>::Compact() {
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

RenderSystem::RenderSystem(World& world) : world_(world), frame_(std::make_unique<FrameData>()) {}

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
    surfaceToken_ = surface ? surface->contextToken() : std::weak_ptr<const int>();
    drewFrame_ = false;
}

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
    for (Light* l : lights_.items)
        if (l && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

int RenderSystem::AddOverlaySource(OverlaySource source) {
    overlays_.push_back({nextOverlayId_, std::move(source)});
    return nextOverlayId_++;
}

void RenderSystem::RemoveOverlaySource(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](const Source& s) { return s.id == id; }),
        overlays_.end());
}

void RenderSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    if (!world_.paused()) Simulate();
    if (surface_) Draw();
    renderers_.Compact();
    cameras_.Compact();
    lights_.Compact();
    lines_.Compact();
    particles_.Compact();
}

void RenderSystem::Simulate() {
    float dt = world_.time().deltaTime;
    // Index loop: a system may be removed (holes appear) but the list is never compacted mid-pass.
    for (size_t i = 0; i < particles_.items.size(); ++i)
        if (ParticleSystem* p = particles_.items[i]) p->Simulate(dt);
}

void RenderSystem::Draw() {
    if (surfaceToken_.expired()) {
        Log::Error("[RENDER] the surface was destroyed while attached; drawing stops");
        surface_ = nullptr;
        gl_.reset();
        return;
    }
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
    Screen::SetSize(surface_->drawableWidth(), surface_->drawableHeight());
    stats_ = {};
    BuildFrame(*frame_);
    gl_->Draw(*frame_, surface_->framebuffer(), stats_);
    text_->EndFrame();
    drewFrame_ = true;
}

void RenderSystem::BuildFrame(FrameData& f) {
    f.Clear();
    if (!text_) text_ = std::make_unique<TextCache>();
    f.width = Screen::width();
    f.height = Screen::height();
    f.ambient = settings_.ambientColor;
    Camera* cam = currentCamera();
    if (Light* l = currentLight()) {
        f.toLight = -l->direction();
        f.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    } else {
        f.toLight = Vector3{0.3f, 1.0f, -0.5f}.normalized();
        f.lightColor = Color::white();
    }

    if (cam) {
        f.hasCamera = true;
        Matrix4x4 view = cam->worldToCameraMatrix();
        f.viewProjection = cam->projectionMatrix() * view;
        Quaternion q = cam->transform()->rotation();
        f.cameraPosition = cam->transform()->position();
        f.cameraRight = q * Vector3::right();
        f.cameraUp = q * Vector3::up();
        f.cameraForward = q * Vector3::forward();
        f.clearFlags = cam->clearFlags;
        f.background =
            cam->clearFlags == CameraClearFlags::Skybox ? cam->skyBottomColor : cam->backgroundColor;
        f.skyTop = cam->skyTopColor;
        f.skyBottom = cam->skyBottomColor;

        // Meshes, grouped by mesh and texture: one instanced draw per group.
        struct SortedInstance {
            float distance;
            const MeshRenderer* r;
            MeshInstance inst;
            bool mirrored;
        };
        std::vector<SortedInstance> transparent;
        std::vector<ShadowCaster> casters;
        size_t hint = 0;
        const float plane = settings_.shadowPlaneHeight;
        for (MeshRenderer* r : renderers_.items) {
            if (!r) continue;
            const Mesh* mesh = r->mesh();
            if (!mesh) continue;
            const Material* mat = r->drawMaterial();
            const Matrix4x4& m = r->transform()->localToWorldMatrix();
            MaterialBlend blend = mat ? mat->blend() : MaterialBlend::Opaque;
            const Texture2D* tex = mat ? mat->mainTexture() : nullptr;
            bool mirrored = false;
            if (blend == MaterialBlend::Opaque) {
                MeshBatch& b = FindBatch(f.opaque, mesh, tex, blend, false, hint);
                b.instances.emplace_back();
                FillInstance(b.instances.back(), m, mat, mirrored);
                if (mirrored) {  // rare: move it to a batch that flips the winding
                    MeshInstance inst = b.instances.back();
                    b.instances.pop_back();
                    size_t h2 = 0;
                    FindBatch(f.opaque, mesh, tex, blend, true, h2).instances.push_back(inst);
                }
            } else {
                SortedInstance s{0, r, {}, false};
                FillInstance(s.inst, m, mat, s.mirrored);
                s.distance = Vector3::Dot(Vector3{m.m[3][0], m.m[3][1], m.m[3][2]} - f.cameraPosition,
                                          f.cameraForward);
                transparent.push_back(s);
            }
            if (settings_.blobShadows && r->castShadows() && blend == MaterialBlend::Opaque) {
                Bounds b = r->worldBounds();
                Vector3 size = b.size();
                if (b.max.y > plane + 0.05f && std::max(size.x, size.z) <= settings_.shadowMaxCasterSize)
                    casters.push_back({r->transform()->parent(), b});
            }
        }
        AddBlobShadows(casters, f);
        std::sort(transparent.begin(), transparent.end(),
                  [](const SortedInstance& a, const SortedInstance& b) { return a.distance > b.distance; });
        for (const SortedInstance& s : transparent) {
            const Material* mat = s.r->drawMaterial();
            const Mesh* mesh = s.r->mesh();
            const Texture2D* tex = mat ? mat->mainTexture() : nullptr;
            MaterialBlend blend = mat ? mat->blend() : MaterialBlend::Transparent;
            if (f.transparent.empty() || f.transparent.back().mesh != mesh ||
                f.transparent.back().texture != tex || f.transparent.back().blend != blend ||
                f.transparent.back().mirrored != s.mirrored)
                f.transparent.push_back({mesh, tex, blend, s.mirrored, {}});
            f.transparent.back().instances.push_back(s.inst);
        }

        // Sky: a grid at the far plane, each vertex coloured by the height of its view ray (fine enough that
        // the gradient looks smooth, and no per-pixel work beyond interpolation).
        if (cam->clearFlags == CameraClearFlags::Skybox) {
            float t = std::tan(Mathf::Clamp(cam->fieldOfView, 1, 179) * 0.5f * Mathf::Deg2Rad);
            float aspect = float(f.width) / float(std::max(1, f.height));
            constexpr int kCols = 1, kRows = 8;
            auto vertex = [&](int cx, int cy) {
                float nx = -1 + 2 * float(cx) / kCols, ny = -1 + 2 * float(cy) / kRows;
                Vector3 d = (q * Vector3{nx * t * aspect, ny * t, 1}).normalized();
                float u = Mathf::Clamp01((d.y + 0.35f) / 1.0f);
                Color c = Color::Lerp(f.skyBottom, f.skyTop, u * u * (3 - 2 * u));
                return Vtx({nx, ny, 0.999999f}, 0, 0, c);
            };
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kCols; ++x) {
                    FlatVertex a = vertex(x, y), b = vertex(x + 1, y), c = vertex(x + 1, y + 1),
                               d = vertex(x, y + 1);
                    f.sky.insert(f.sky.end(), {a, b, c, a, c, d});
                }
        }

        // Lines: camera-facing ribbons.
        std::vector<FlatVertex> v;
        for (LineRenderer* line : lines_.items) {
            if (!line || line->positionCount() < 2) continue;
            std::vector<Vector3> pts = line->WorldPositions();
            std::vector<float> along(pts.size(), 0);
            for (size_t i = 1; i < pts.size(); ++i)
                along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
            float total = along.back();
            v.clear();
            std::vector<FlatVertex> left, right;
            for (size_t i = 0; i < pts.size(); ++i) {
                float tt = total > 1e-6f ? along[i] / total : float(i) / float(pts.size() - 1);
                Vector3 dir = (pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
                Vector3 toCam = (f.cameraPosition - pts[i]).normalized();
                Vector3 side = Vector3::Cross(dir, toCam).normalized();
                if (side.sqrMagnitude() < 0.5f) side = f.cameraRight;
                float width =
                    Mathf::Lerp(line->startWidth, line->endWidth, tt) * line->widthMultiplier * 0.5f;
                Color c = line->colorGradient().Evaluate(tt);
                left.push_back(Vtx(pts[i] - side * width, 0, tt, c));
                right.push_back(Vtx(pts[i] + side * width, 1, tt, c));
            }
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                v.insert(v.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
            FrameData::Push(f.world, f.worldBatches, FlatMode::Colour, FlatBlend::Alpha, nullptr, v.data(),
                            int(v.size()));
        }

        // Particles: camera-facing quads, back to front within a system when alpha-blended.
        std::vector<std::pair<float, const Particle*>> order;
        for (ParticleSystem* ps : particles_.items) {
            if (!ps || ps->particles().empty()) continue;
            Matrix4x4 toWorld = ps->SimulationToWorld();
            Vector3 s = ps->transform()->lossyScale();
            float scale = (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3;
            order.clear();
            for (const Particle& p : ps->particles()) {
                Vector3 w = toWorld.MultiplyPoint(p.position);
                order.push_back({Vector3::Dot(w - f.cameraPosition, f.cameraForward), &p});
            }
            if (!ps->additive)
                std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
            v.clear();
            for (auto& [d, p] : order) {
                Vector3 w = toWorld.MultiplyPoint(p->position);
                float half = ps->SizeOf(*p) * scale * 0.5f;
                Vector3 rx = f.cameraRight * half, uy = f.cameraUp * half;
                PushQuad(v, w - rx - uy, w + rx - uy, w + rx + uy, w - rx + uy, ps->ColorOf(*p));
            }
            stats_.particles += int(order.size());
            FrameData::Push(f.world, f.worldBatches, FlatMode::Disc,
                            ps->additive ? FlatBlend::Additive : FlatBlend::Alpha, nullptr, v.data(),
                            int(v.size()));
        }
    }

    // Overlays.
    if (!overlays_.empty()) {
        OverlayFrame overlay;
        overlay.screenWidth = f.width;
        overlay.screenHeight = f.height;
        for (size_t i = 0; i < overlays_.size(); ++i)
            overlays_[i].fn(overlay);
        if (cam)
            for (const WorldDrawList& wl : overlay.world) {
                FlatSink sink{f.world, f.worldBatches, &wl.toWorld};
                AddList(sink, *text_, wl.list);
            }
        FlatSink screen{f.screen, f.screenBatches, nullptr};
        AddList(screen, *text_, overlay.screen);
    }
}

void RenderSystem::AddBlobShadows(std::vector<ShadowCaster>& casters, FrameData& f) const {
    const float plane = settings_.shadowPlaneHeight;
    auto disc = [&](const Bounds& b) {
        Vector3 size = b.size();
        float height = std::max(0.0f, b.min.y - plane);
        float fade = 1 - Mathf::Clamp01(height / std::max(0.01f, settings_.shadowFadeHeight));
        if (fade <= 0) return;
        float radius = 0.5f * std::max(size.x, size.z) * (1.3f + 0.1f * height);
        Vector3 c{b.center().x, plane + 0.01f, b.center().z};
        Color col{0, 0, 0, settings_.shadowStrength * fade};
        PushQuad(f.shadows, c + Vector3{-radius, 0, -radius}, c + Vector3{radius, 0, -radius},
                 c + Vector3{radius, 0, radius}, c + Vector3{-radius, 0, radius}, col);
    };
    // The parts of one model (a robot's torso, head, legs) share a parent: one blob under them all is
    // cheaper than a blob per part and looks the same. Siblings spread wider than a caster may be (props
    // under a map root) keep a blob each.
    std::sort(casters.begin(), casters.end(),
              [](const ShadowCaster& a, const ShadowCaster& b) { return a.group < b.group; });
    for (size_t i = 0; i < casters.size();) {
        size_t j = i + 1;
        if (!casters[i].group) {
            disc(casters[i].bounds);
            i = j;
            continue;
        }
        Bounds u = casters[i].bounds;
        for (; j < casters.size() && casters[j].group == casters[i].group; ++j) {
            const Bounds& b = casters[j].bounds;
            u.min = {std::min(u.min.x, b.min.x), std::min(u.min.y, b.min.y), std::min(u.min.z, b.min.z)};
            u.max = {std::max(u.max.x, b.max.x), std::max(u.max.y, b.max.y), std::max(u.max.z, b.max.z)};
        }
        if (std::max(u.size().x, u.size().z) <= settings_.shadowMaxCasterSize)
            disc(u);
        else
            for (size_t k = i; k < j; ++k)
                disc(casters[k].bounds);
        i = j;
    }
}

bool RenderSystem::ReadPixels(Image& out) {
    if (!surface_ || !gl_ || !drewFrame_ || surfaceToken_.expired() || !surface_->MakeCurrent()) return false;
    return gl_->ReadPixels(surface_->framebuffer(), surface_->drawableWidth(), surface_->drawableHeight(),
                           out);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    Image img;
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
