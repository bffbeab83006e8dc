// RenderSystem::BuildFrame and its steps: the scene gathered into a FrameData, with no GL.
#include <algorithm>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/internal/frame_data.h"
#include "engine/render/internal/opaque_order.h"
#include "engine/render/internal/text_cache.h"
#include "engine/render/internal/ui_geometry.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sky_gradient.h"
#include "engine/ui/ui.h"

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

// The six planes of the view frustum, from the world-to-clip matrix (GL clip space: -w <= x, y, z <= w).
// A point p is inside plane i when dot(n, p) + d >= 0.
struct Frustum {
    float plane[6][4];
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int r, int c) { return vp.m[c][r]; };
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = (i % 2) ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c)
                plane[i][c] = row(3, c) + sign * row(axis, c);
        }
    }
    // False only for a box wholly outside one plane (a box near a corner may pass: it is drawn).
    bool MayShow(const Bounds& b) const {
        for (const auto& p : plane) {
            float dist = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
            float radius =
                std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
            if (dist + radius < 0) return false;
        }
        return true;
    }
};

}  // namespace

// A transparent instance waiting for the back-to-front sort.
struct RenderSystem::SortedInstance {
    float distance;
    const MeshRenderer* r;
    MeshInstance inst;
    bool mirrored;
};

void RenderSystem::BuildFrame(FrameData& f) {
    f.Clear();
    stats_.culledInstances = 0;
    if (!text_) text_ = std::make_unique<TextCache>();
    f.width = Screen::width();
    f.height = Screen::height();
    f.ambient = settings_.ambientColor;
    SetFrameLight(f);
    UI::BuildDrawList(uiLists_);
    // A screen panel that hides every pixel (a full-screen opaque menu) hides the scene too: the frame
    // clears to the panel's colour and draws only what lies over it. On a software rasteriser the scene
    // under such a panel would cost as much as a frame of play.
    const ScreenCover cover = FindScreenCover(uiLists_, f.width, f.height);
    if (cover.found) {
        f.background = cover.color;
    } else if (Camera* cam = currentCamera()) {
        SetFrameCamera(*cam, f);
        AddMeshes(f);
        if (cam->clearFlags == CameraClearFlags::Skybox) AddSky(*cam, f);
        AddLines(f);
        AddParticles(f);
    }
    // The UI: screen canvases over everything, world canvases in the scene.
    AddUICanvases(uiLists_, *text_, f, cover);
}

void RenderSystem::SetFrameLight(FrameData& f) const {
    if (Light* l = currentLight()) {
        f.toLight = -l->direction();
        f.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    } else {
        f.toLight = Vector3{0.3f, 1.0f, -0.5f}.normalized();
        f.lightColor = Color::white();
    }
}

void RenderSystem::SetFrameCamera(const Camera& cam, FrameData& f) const {
    f.hasCamera = true;
    Matrix4x4 view = cam.worldToCameraMatrix();
    f.viewProjection = cam.projectionMatrix() * view;
    Quaternion q = cam.transform()->rotation();
    f.cameraPosition = cam.transform()->position();
    f.cameraRight = q * Vector3::right();
    f.cameraUp = q * Vector3::up();
    f.cameraForward = q * Vector3::forward();
    f.clearFlags = cam.clearFlags;
    const SkyGradient* sky = currentSky();
    f.skyTop = sky ? sky->skyTopColor : cam.skyTopColor;
    f.skyBottom = sky ? sky->skyBottomColor : cam.skyBottomColor;
    f.background = cam.clearFlags == CameraClearFlags::Skybox ? f.skyBottom : cam.backgroundColor;
}

// Meshes, grouped by mesh and texture: one instanced draw per group.
void RenderSystem::AddMeshes(FrameData& f) {
    std::vector<SortedInstance> transparent;
    std::vector<ShadowCaster>& casters = casters_;  // kept between frames: a crowd has thousands
    casters.clear();
    const float plane = settings_.shadowPlaneHeight;
    const Frustum frustum(f.viewProjection);
    for (MeshRenderer* r : renderers_.items) {
        if (!r) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        const Material* mat = r->drawMaterial();
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        MaterialBlend blend = mat ? mat->blend() : MaterialBlend::Opaque;
        const Texture2D* tex = mat ? mat->mainTexture() : nullptr;
        const bool castsBlob = settings_.blobShadows && r->castShadows() && blend == MaterialBlend::Opaque;
        Bounds bounds;
        // A mesh whose box was never computed has none to test: it is always drawn.
        const bool boxed = mesh->bounds.extents.sqrMagnitude() > 0;
        if (castsBlob || boxed) bounds = MeshRenderer::PlacedBounds(*mesh, m);
        if (castsBlob) {
            Vector3 size = bounds.size();
            if (bounds.max().y > plane + 0.05f && std::max(size.x, size.z) <= settings_.shadowMaxCasterSize)
                casters.push_back({r->transform()->parent(), bounds});
        }
        // Out of view: not drawn (its blob shadow, which may be in view, is kept above).
        if (boxed && !frustum.MayShow(bounds)) {
            stats_.culledInstances++;
            continue;
        }
        const float depth =
            Vector3::Dot(Vector3{m.m[3][0], m.m[3][1], m.m[3][2]} - f.cameraPosition, f.cameraForward);
        if (blend == MaterialBlend::Opaque) {
            MeshInstance inst;
            bool mirrored = false;  // rare: a batch of its own that flips the winding
            FillInstance(inst, m, mat, mirrored);
            opaque_->Add(mesh, tex, mirrored, depth, inst);
        } else {
            SortedInstance s{depth, r, {}, false};
            FillInstance(s.inst, m, mat, s.mirrored);
            transparent.push_back(s);
        }
    }
    opaque_->Emit(f);
    opaque_->Clear();
    AddBlobShadows(casters, f);
    AddTransparentBatches(transparent, f);
}

void RenderSystem::AddTransparentBatches(std::vector<SortedInstance>& transparent, FrameData& f) const {
    std::sort(transparent.begin(), transparent.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.distance > b.distance; });
    for (const SortedInstance& s : transparent) {
        const Material* mat = s.r->drawMaterial();
        const Mesh* mesh = s.r->mesh();
        const Texture2D* tex = mat ? mat->mainTexture() : nullptr;
        MaterialBlend blend = mat ? mat->blend() : MaterialBlend::Transparent;
        if (f.transparent.empty() || f.transparent.back().mesh != mesh ||
            f.transparent.back().texture != tex || f.transparent.back().blend != blend ||
            f.transparent.back().mirrored != s.mirrored) {
            MeshBatch& b = f.NewBatch(f.transparent);
            b.mesh = mesh, b.texture = tex, b.blend = blend, b.mirrored = s.mirrored;
        }
        f.transparent.back().instances.push_back(s.inst);
    }
}

void RenderSystem::AddBlobShadows(std::vector<ShadowCaster>& casters, FrameData& f) const {
    const float plane = settings_.shadowPlaneHeight;
    auto disc = [&](const Bounds& b) {
        Vector3 size = b.size();
        float height = std::max(0.0f, b.min().y - plane);
        float fade = 1 - Mathf::Clamp01(height / std::max(0.01f, settings_.shadowFadeHeight));
        if (fade <= 0) return;
        float radius = 0.5f * std::max(size.x, size.z) * (1.3f + 0.1f * height);
        Vector3 c{b.center.x, plane + 0.01f, b.center.z};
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
            u.Encapsulate(b.min());
            u.Encapsulate(b.max());
        }
        if (std::max(u.size().x, u.size().z) <= settings_.shadowMaxCasterSize)
            disc(u);
        else
            for (size_t k = i; k < j; ++k)
                disc(casters[k].bounds);
        i = j;
    }
}

// Sky: a grid at the far plane, each vertex coloured by the height of its view ray (fine enough that the
// gradient looks smooth, and no per-pixel work beyond interpolation).
void RenderSystem::AddSky(const Camera& cam, FrameData& f) const {
    const Quaternion q = cam.transform()->rotation();
    float t = std::tan(Mathf::Clamp(cam.fieldOfView, 1, 179) * 0.5f * Mathf::Deg2Rad);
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
            FlatVertex a = vertex(x, y), b = vertex(x + 1, y), c = vertex(x + 1, y + 1), d = vertex(x, y + 1);
            f.sky.insert(f.sky.end(), {a, b, c, a, c, d});
        }
}

// Lines: camera-facing ribbons.
void RenderSystem::AddLines(FrameData& f) const {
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
            float width = Mathf::Lerp(line->startWidth, line->endWidth, tt) * line->widthMultiplier * 0.5f;
            Color c = line->colorGradient().Evaluate(tt);
            left.push_back(Vtx(pts[i] - side * width, 0, tt, c));
            right.push_back(Vtx(pts[i] + side * width, 1, tt, c));
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            v.insert(v.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
        FrameData::Push(f.world, f.worldBatches, FlatMode::Colour, FlatBlend::Alpha, nullptr, v.data(),
                        int(v.size()));
    }
}

// Particles: camera-facing quads, back to front within a system when alpha-blended.
void RenderSystem::AddParticles(FrameData& f) {
    std::vector<FlatVertex> v;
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

}  // namespace engine
