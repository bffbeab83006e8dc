// MeshRenderer: draws a mesh (a primitive by name) on its object with a list of materials, the first
// of which colours the whole mesh (one submesh). Shared materials are assets; materials() gives this
// renderer its own copies, made on first access and named "<shared name> (Instance)", which it owns and
// which die with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
    ENGINE_CLASS(MeshRenderer, Behaviour)

    MeshRenderer() = default;
    ~MeshRenderer() override;

    // The mesh: a primitive name (see mesh.h). An unknown name draws nothing and logs one error.
    const std::string& meshName() const { return mesh_; }
    void SetMesh(std::string primitiveName);
    const Mesh* mesh() const;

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

    // World-space box around the mesh.
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<MeshRenderer>& c) {
        c.Field("mesh", &MeshRenderer::mesh_);
        c.Field("materials", &MeshRenderer::materials_);
        c.Field("castShadows", &MeshRenderer::castShadows_);
    }

    // ---- renderer internals ----
    int systemSlot = -1;
    const Material* drawMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

private:
    bool IsOwnCopy(const Material* m) const;

    std::string mesh_ = "Cube";
    std::vector<Ref<Material>> materials_;
    bool castShadows_ = true;
    std::vector<std::unique_ptr<Material>> owned_;  // the copies materials() made
    mutable const Mesh* resolved_ = nullptr;
    mutable std::string resolvedName_;
    mutable bool reported_ = false;
};

}  // namespace engine
