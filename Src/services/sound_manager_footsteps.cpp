/*
 * Remembers each robot's latest step request and ranks the one asking against the others still
 * walking.
 */
#include "services/sound_manager_footsteps.h"

namespace Quovar::GameUtils {

bool FootstepCap::Admit(int source, float distance, float now) {
    for (auto it = _walkers.begin(); it != _walkers.end();) {
        // Also forgets times from before a restart of game time.
        if (now - it->second.lastStep > kWalkingWindow || it->second.lastStep > now)
            it = _walkers.erase(it);
        else
            ++it;
    }
    _walkers[source] = Walker{distance, now};
    // With robots at distances 2, 3 and 5, the third finds two nearer and is refused. At equal
    // distances the lower id counts as nearer.
    int nearer = 0;
    for (const auto& [id, w] : _walkers)
        if (id != source && (w.distance < distance || (w.distance == distance && id < source))) ++nearer;
    return nearer < kMaxRobots;
}

}  // namespace Quovar::GameUtils
