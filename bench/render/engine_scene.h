// The robot arena built from engine objects and drawn by the RenderSystem.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/platform/gl_context.h"
#include "engine/render/material.h"
#include "engine/world/world.h"

namespace bench {

class EngineScene {
public:
    EngineScene(int robots, engine::GLSurface* surface);
    ~EngineScene();
    // Sways the robots for frame `frame`, then runs one engine frame (drawing included).
    void Frame(int frame);
    engine::World& world() { return *world_; }

private:
    std::unique_ptr<engine::World> world_;
    std::vector<std::unique_ptr<engine::Object>> assets_;
    std::vector<engine::Ref<engine::Transform>> robots_;
    int count_;
};

}  // namespace bench
