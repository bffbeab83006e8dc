// Renderer: what gives an object its look — a list of materials and whether it casts a shadow. Shared
// materials are assets; materials() gives the renderer its own copies, made on first access and named
// "<shared name> (Instance)", which it owns and which die with it. "The first renderer" of an object
// is its first mesh renderer: MeshRenderer is the only kind (lines and particles are not Renderers).
//
// MeshRenderer: draws a mesh (a primitive by name) with its first material (one submesh).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Renderer : public Behaviour {
    ENGINE_CLASS(Renderer, Behaviour)

    ~Renderer() override;

    // The shared materials, as the template names them (per-renderer copies once materials() ran).
    const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    void SetSharedMaterial(Material* m);

    // This renderer's own copies of its materials, made on first access.
    std::vector<Ref<Material>> materials();
    // The first of materials() (a copy), or null without materials.
    Material* material();
    // Uses `m` itself (no copy) in the first slot, as the shared material would be.
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    void SetMaterials(std::vector<Ref<Material>> materials) { SetSharedMaterials(std::move(materials)); }

    // Shortcuts to the colour of material() (reading it makes no copy).
    Color color() const;
    void SetColor(Color c);

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }

    // World-space box around what it draws.
    virtual Bounds worldBounds() const;

    static void Describe(ClassBuilder<Renderer>& c) {
        c.Field("materials", &Renderer::materials_);
        c.Field("castShadows", &Renderer::castShadows_);
    }

    // ---- renderer internals ----
    const Material* drawMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

protected:
    Renderer() = default;

private:
    bool IsOwnCopy(const Material* m) const;

    std::vector<Ref<Material>> materials_;
    bool castShadows_ = true;
    std::vector<std::unique_ptr<Material>> owned_;  // the copies materials() made
};

class MeshRenderer final : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)

    MeshRenderer() = default;
    ~MeshRenderer() override;

    // The mesh: a primitive name (see mesh.h). An unknown name draws nothing and logs one error.
    const std::string& meshName() const { return mesh_; }
    void SetMesh(std::string primitiveName);
    const Mesh* mesh() const;

    Bounds worldBounds() const override;
    // The box of `mesh` placed by `toWorld` (what worldBounds gives for this renderer's mesh and transform).
    static Bounds PlacedBounds(const Mesh& mesh, const Matrix4x4& toWorld);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<MeshRenderer>& c) { c.Field("mesh", &MeshRenderer::mesh_); }

    // ---- renderer internals ----
    int systemSlot = -1;

private:
    std::string mesh_ = "Cube";
    mutable const Mesh* resolved_ = nullptr;
    mutable std::string resolvedName_;
    mutable bool reported_ = false;
};

}  // namespace engine
