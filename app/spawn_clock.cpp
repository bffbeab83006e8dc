#include "app/spawn_clock.h"

#include <algorithm>

#include "engine/world/world.h"

namespace app {

void SpawnClock::OnInstantiated(engine::GameObject& root) {
    births_.emplace_back(engine::Ref<engine::GameObject>(&root), world_.time().time);
}

// Once a frame, so a long run keeps only what is alive.
void SpawnClock::RunPhase(engine::FramePhase) {
    std::erase_if(births_, [](const auto& b) { return !b.first; });
}

std::vector<std::pair<engine::GameObject*, double>> SpawnClock::Live() const {
    std::vector<std::pair<engine::GameObject*, double>> out;
    for (const auto& [ref, born] : births_)
        if (engine::GameObject* g = ref.get()) out.emplace_back(g, world_.time().time - born);
    return out;
}

}  // namespace app
