/*
 * Counts what a world holds and how much memory the process uses, so that two snapshots can be
 * compared. TakeCensus asks the scene, then each system; a system the world lacks leaves its count
 * untouched. The memory figures are read from Linux's /proc and fall back to 0 when they cannot be
 * read.
 */
#include "engine/census/census.h"

#include <unistd.h>

#include <cstdio>

#include "engine/nav/navigation_system.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/time/internal/invoke_scheduler.h"
#include "engine/time/internal/routine_scheduler.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/world/world.h"

namespace engine {

// Leaves out objects and residentBytes, which are not counted from the world itself.
bool Census::SameWorldCounts(const Census& o) const {
    return gameObjects == o.gameObjects && components == o.components && bodies == o.bodies &&
           agents == o.agents && navMeshes == o.navMeshes && tweens == o.tweens && routines == o.routines &&
           invokes == o.invokes;
}

Census TakeCensus(World& world, const Transform* leaveOut) {
    Census c;
    c.objects = LiveObjectCount();
    c.gameObjects = int(world.scene().objectCount());
    for (Component* component : world.scene().FindAll<Component>())
        if (!leaveOut || !component->transform()->IsChildOf(leaveOut)) ++c.components;
    // Subtracts one game object per Transform found under leaveOut, to match the components
    // skipped above.
    if (leaveOut) c.gameObjects -= int(leaveOut->GetComponentsInChildren<Transform>(true).size());
    if (PhysicsWorld* physics = world.FindSystem<PhysicsWorld>()) c.bodies = physics->objectCount();
    if (NavigationSystem* nav = world.FindSystem<NavigationSystem>()) {
        c.agents = nav->agentCount();
        c.navMeshes = nav->meshCount();
    }
    if (TweenManager* tweens = world.FindSystem<TweenManager>()) c.tweens = int(tweens->activeCount());
    c.routines = int(world.routines().liveCount());
    c.invokes = int(world.invokes().pendingCount());
    c.residentBytes = ResidentMemoryBytes();
    return c;
}

int64_t ResidentMemoryBytes() {
    // Linux: the second field of /proc/self/statm is the resident set, in pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    // Needs both fields parsed; 2500 resident pages of 4096 bytes give 10240000.
    return read == 2 ? int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE)) : 0;
}

int64_t PeakResidentMemoryBytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lld kB", &kb) == 1) break;
    std::fclose(f);
    // VmHWM is the peak resident size in kB: 20480 gives 20971520 bytes. Without that line kb
    // stays 0.
    return int64_t(kb) * 1024;
}

}  // namespace engine
