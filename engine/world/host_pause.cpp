/*
 * Turns changes in the host's wish into pause calls; gave_ stays false when the world was already
 * paused.
 */
#include "engine/world/host_pause.h"

#include "engine/world/world.h"

namespace engine {

void HostPause::Follow(World& world, bool wantPause) {
    if (wantPause == wanted_) return;
    wanted_ = wantPause;
    if (wantPause && !world.paused()) {
        world.SetPaused(true);
        gave_ = true;
    } else if (!wantPause && gave_) {
        world.SetPaused(false);
        gave_ = false;
    }
}

}  // namespace engine
