// WorldAccess: the World's bookkeeping calls that engine code outside the World makes (template
// instantiation, scene loading, Destroy). Internal to the engine; game code uses
// engine/world/instantiate.h.
#pragma once

#include "engine/world/world.h"

namespace engine {

struct WorldAccess {
    // Frame systems hear of a tree instantiated into the live scene before any of its Awake runs.
    static void NotifyInstantiated(World& world, GameObject& root) { world.NotifyInstantiated(root); }
    static void QueueDestroy(World& world, Object* object, double delaySeconds) {
        world.QueueDestroy(object, delaySeconds);
    }
};

}  // namespace engine
