#include "engine/tween/tween_manager.h"

namespace engine {
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}
size_t TweenManager::activeCount() const {
    return 0;
}
}  // namespace engine
