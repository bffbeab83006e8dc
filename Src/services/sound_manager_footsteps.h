// FootstepCap: a crowd of walking robots would drown every other sound in footsteps, so only the
// nearest few robots' steps are heard. A robot counts as walking while it has asked for a step within
// the last `kWalkingWindow` seconds; a request is admitted when fewer than `kMaxRobots` walking robots
// are nearer than the one asking.
#pragma once

#include <map>

namespace Quovar::GameUtils {

class FootstepCap {
public:
    static constexpr int kMaxRobots = 2;
    // Longer than the slowest robot's time between two steps, so a walking robot stays counted.
    static constexpr float kWalkingWindow = 1.0f;

    // `source` names the robot, `distance` is its distance to the listener, `now` the game time.
    bool Admit(int source, float distance, float now);

private:
    struct Walker {
        float distance;
        float lastStep;
    };
    std::map<int, Walker> _walkers;
};

}  // namespace Quovar::GameUtils
