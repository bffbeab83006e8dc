// What `--check-content` checks for navigation: the walkable geometry of every NavMeshSurface fits one
// navigation tile, as its build in play will need. Without this, a wall 1e9 long is found only when the
// map is played and its robots stand still on no mesh.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/content_check.h"
#include "engine/nav/internal/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

void CheckSurfaces(GameObject* root, const std::string& file) {
    for (NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>(true)) {
        std::vector<NavMeshBuildSource> sources;
        surface->CollectSources(sources);
        float bmin[3] = {kNone, kNone, kNone}, bmax[3] = {-kNone, -kNone, -kNone};
        for (const NavMeshBuildSource& s : sources)
            for (const Vector3& v : s.vertices)
                for (int i = 0; i < 3; ++i) {
                    bmin[i] = std::min(bmin[i], v[i]);
                    bmax[i] = std::max(bmax[i], v[i]);
                }
        if (bmin[0] > bmax[0]) continue;  // nothing to walk on: play's own message
        const std::string error = nav::GridSizeError(bmin, bmax, surface->cellSize);
        if (!error.empty())
            Log::Error("[NAV] " + file + ": the NavMeshSurface of " + surface->gameObject()->name() + ": " +
                       error + "; its navigation mesh cannot be built");
    }
}

const bool kAdded = AddContentCheck({"", nullptr, &CheckSurfaces});

}  // namespace
}  // namespace engine
