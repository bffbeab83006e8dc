// SpawnClock: the game time at which each tree was instantiated into the live scene, so the dump can
// give the age of what a level leaves alive (power objects, effects). Created on request, before the
// trees it is to time; it takes part in no frame phase.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/world/frame_system.h"

namespace engine {
class World;
}

namespace app {

class SpawnClock : public engine::FrameSystem {
public:
    explicit SpawnClock(engine::World& world) : world_(world) {}

    // The live trees instantiated since the clock was made, each with its game time of birth.
    std::vector<std::pair<engine::GameObject*, double>> Live() const;

    // In no phase (phases() is 0), so the world never runs it: the clock only listens to instantiation.
    void RunPhase(engine::FramePhase) override {}
    unsigned phases() const override { return 0; }
    void OnInstantiated(engine::GameObject& root) override;

private:
    engine::World& world_;
    std::vector<std::pair<engine::Ref<engine::GameObject>, double>> births_;
    size_t liveAfterPrune_ = 0;
};

}  // namespace app
