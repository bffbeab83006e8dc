// Census: how many of each kind of live engine thing a world holds right now, for leak checks (the soak
// harness and the bot compare it between visits to the same screen) and tests.
//   engine::Census c = engine::TakeCensus(world);   // c.gameObjects, c.bodies, ...
#pragma once

#include <cstdint>

namespace engine {

class Transform;
class World;

struct Census {
    int objects = 0;      // every engine object alive, loaded assets included
    int gameObjects = 0;  // scene objects of the live scene (inactive included)
    int components = 0;   // components on them
    int bodies = 0;       // physics objects (bodies, static colliders, triggers)
    int agents = 0;       // navigation agents
    int navMeshes = 0;
    int tweens = 0;             // tweens still running
    int routines = 0;           // timed routines not finished
    int invokes = 0;            // named delayed calls pending
    int64_t residentBytes = 0;  // the process's resident memory (0 where the platform does not say)

    // Equal in every count of the world (objects and memory aside: caches and the allocator move them).
    bool SameWorldCounts(const Census& other) const;
};

// `leaveOut`: a subtree whose scene objects and components are not counted (one that keeps what it
// makes by design, such as a sound manager's channels).
Census TakeCensus(World& world, const Transform* leaveOut = nullptr);
int64_t ResidentMemoryBytes();
// The most resident memory the process has held so far (0 where the platform does not say).
int64_t PeakResidentMemoryBytes();

}  // namespace engine
