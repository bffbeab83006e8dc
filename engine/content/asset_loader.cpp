/*
 * Keeps one process-wide table of asset loaders, in the order they were registered.
 */
#include "engine/content/asset_loader.h"

namespace engine {
namespace {
std::vector<AssetLoader>& Loaders() {
    // Built on first use, so a static initialiser in another source file can already add to it.
    static std::vector<AssetLoader> loaders;
    return loaders;
}
}  // namespace

bool RegisterAssetLoader(std::string extension, AssetKind kind, const ClassInfo& type, AssetLoadFn load,
                         AssetVerifyFn verify) {
    Loaders().push_back({std::move(extension), kind, &type, load, verify});
    return true;
}

const std::vector<AssetLoader>& AssetLoaders() {
    return Loaders();
}

}  // namespace engine
