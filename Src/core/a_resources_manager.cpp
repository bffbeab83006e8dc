/*
 * Carries out at most one unload of unused assets per Update, however many requests have set the
 * flag since the last one.
 */
#include "core/a_resources_manager.h"

namespace Quovar {

void AResourcesManager::Update() {
    if (!_needUnload) return;
    _needUnload = false;
    engine::Resources::UnloadUnusedAssets();
}

void AResourcesManager::LogCount(const std::string& path, int count, const std::string& typeName) {
    engine::Log::Info("[" + path + "] : " + std::to_string(count) + " " + typeName + " load !");
}

ENGINE_REGISTER_CLASS(AResourcesManager);

}  // namespace Quovar
