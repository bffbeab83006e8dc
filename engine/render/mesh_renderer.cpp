/*
 * Ties a renderer to its materials, its mesh and the world's render system. Enabling and disabling
 * add and remove it there, and the mesh name is turned into a shared primitive when first asked
 * for. Materials start out shared. The first call to materials(), material() or SetColor swaps the
 * slots to copies held in owned_, so a colour change stays with this renderer.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::~Renderer() = default;

MeshRenderer::~MeshRenderer() {
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

void MeshRenderer::SetMesh(std::string primitiveName) {
    mesh_ = std::move(primitiveName);
    resolved_ = nullptr;
    reported_ = false;
}

const Mesh* MeshRenderer::mesh() const {
    // The field may be written by template loading or cloning behind SetMesh's back: re-resolve on change.
    if (resolved_ && resolvedName_ == mesh_) return resolved_;
    // A null result is never taken from the cache, so an unknown name is looked up again on each
    // call; reported_ keeps that from logging every time.
    resolved_ = Mesh::Primitive(mesh_);
    resolvedName_ = mesh_;
    if (!resolved_ && !reported_) {
        reported_ = true;
        Log::Error("[RENDER] " + name() + ": unknown mesh '" + mesh_ +
                   "' (use Cube, Sphere, Cylinder, Capsule, Plane, Quad or Cone); it draws nothing");
    }
    return resolved_;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    materials_ = std::move(materials);
}

void Renderer::SetSharedMaterial(Material* m) {
    if (materials_.empty())
        materials_.emplace_back(m);
    else
        materials_[0] = Ref<Material>(m);
}

bool Renderer::IsOwnCopy(const Material* m) const {
    return std::any_of(owned_.begin(), owned_.end(), [m](const auto& o) { return o.get() == m; });
}

// Slots that are empty or already point at an own copy are skipped, so a second call clones
// nothing. A copy later replaced through SetSharedMaterial stays in owned_ until the renderer
// dies.
std::vector<Ref<Material>> Renderer::materials() {
    for (Ref<Material>& slot : materials_) {
        Material* m = slot.get();
        if (!m || IsOwnCopy(m)) continue;
        owned_.push_back(Material::Clone(*m, m->name() + " (Instance)"));
        slot = Ref<Material>(owned_.back().get());
    }
    return materials_;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    // Called for its effect: it puts the own copy into slot 0.
    materials();
    return materials_[0].get();
}

Color Renderer::color() const {
    const Material* m = drawMaterial();
    return m ? m->color() : Color::white();
}

void Renderer::SetColor(Color c) {
    if (Material* m = material())
        m->SetColor(c);
    else
        Log::Error("[RENDER] " + name() + ": SetColor on a renderer without a material");
}

Bounds Renderer::worldBounds() const {
    return Bounds(transform()->position(), {});
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = mesh();
    const Matrix4x4& w = transform()->localToWorldMatrix();
    if (!m) return Bounds(w.MultiplyPoint({}), {});
    return PlacedBounds(*m, w);
}

Bounds MeshRenderer::PlacedBounds(const Mesh& m, const Matrix4x4& w) {
    // The box of the mesh's box moved into the world: its centre moves, its extents go through |M|.
    Vector3 c = w.MultiplyPoint(m.bounds.center), e = m.bounds.extents;
    Vector3 ext;
    for (int r = 0; r < 3; ++r) {
        // m is indexed [column][row]. A unit cube turned 45 degrees about Y gets ext.x = 0.707 *
        // 0.5 + 0.707 * 0.5 = 0.707.
        float v = std::fabs(w.m[0][r]) * e.x + std::fabs(w.m[1][r]) * e.y + std::fabs(w.m[2][r]) * e.z;
        (r == 0 ? ext.x : r == 1 ? ext.y : ext.z) = v;
    }
    Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}

void MeshRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

ENGINE_REGISTER_CLASS(Renderer);
ENGINE_REGISTER_CLASS(MeshRenderer);

}  // namespace engine
