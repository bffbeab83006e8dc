// SpawnClock: the game time at which each tree was instantiated into the live scene, so the dump can
// give the age of what a level leaves alive (power objects, effects). Created on request, before the
// trees it is to time; after each frame's drawing it forgets the trees that are gone.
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

    void RunPhase(engine::FramePhase) override;  // the render phase: dead trees are dropped
    unsigned phases() const override { return 1u << unsigned(engine::FramePhase::Render); }
    void OnInstantiated(engine::GameObject& root) override;

private:
    engine::World& world_;
    std::vector<std::pair<engine::Ref<engine::GameObject>, double>> births_;
};

}  // namespace app
