// HostPause: the program's loop pauses the world while its host asks for it (the window unfocused or
// minimised) and resumes it when the host is back. It undoes only a pause it gave: a pause the game set
// stays.
//     while (window->PollEvents()) {
//         hostPause.Follow(world, window->wantsPause());
//         world.RunFrame(clock.Next(world.paused()));
//     }
#pragma once

namespace engine {

class World;

class HostPause {
public:
    // `wantPause`: the host's wish now; acts only when it changes.
    void Follow(World& world, bool wantPause);

private:
    bool wanted_ = false;
    bool gave_ = false;  // this follower set the world's pause flag
};

}  // namespace engine
