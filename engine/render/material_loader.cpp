// Materials as content: <path>.mat under the content root, a JSON object of Material fields, e.g.
//   {"color": [0.2, 0.8, 1, 1], "emissive": true, "mainTexture": {"asset": "Sprites/Screen"}}
// so templates name a shared material with {"asset": "Materials/Screen"}.
#include <fstream>
#include <sstream>

#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "engine/content/asset_loader.h"
#include "engine/content/field_reader.h"
#include "engine/content/internal/resource_cache.h"
#include "engine/render/material.h"

namespace engine {
namespace {

std::unique_ptr<Object> LoadMaterial(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc = ParseJsonOrDiscarded(text.str(), /*ignoreComments=*/true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "is not a JSON object of material fields";
        return nullptr;
    }
    // Messages name the file as content does, from the content root.
    std::string root = Paths::ResourcesDir() + "/";
    std::string file = fullPath.rfind(root, 0) == 0 ? fullPath.substr(root.size()) : fullPath;
    auto material = std::make_unique<Material>();
    std::vector<content::PendingRef> refs;
    content::FieldReader reader(file, refs);
    reader.ReadFields(*material, doc, "Material");
    // A material refers to other assets only (its texture): resolve them now.
    for (const content::PendingRef& r : refs) {
        if (r.steps.size() != 1 || !r.steps[0].field) continue;
        if (!r.asset) {
            content::ReportError(file, r.where, "a material names assets: use {\"asset\": path}");
            continue;
        }
        std::string why;
        Object* target = content::FindResource(r.target, *r.type->refClass(), why);
        if (!target) {
            if (!why.empty()) content::ReportError(file, r.where, why);
            continue;
        }
        *static_cast<detail::Handle*>(r.steps[0].field->In(static_cast<Object*>(material.get()))) =
            target->handle();
    }
    return material;
}

[[maybe_unused]] const bool registered =
    RegisterAssetLoader(".mat", AssetKind::Other, Material::StaticClass(), &LoadMaterial);

}  // namespace
}  // namespace engine
