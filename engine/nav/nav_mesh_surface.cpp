/*
 * Gathers the triangles of the colliders below a surface, joins them with the caller's own sources
 * into one flat vertex and index list, and passes that to the NavigationSystem, which builds the
 * mesh and owns it. The surface keeps only the raw pointer mesh_, which the system sets after a
 * successful build and clears on release. Collecting sources needs only the object hierarchy,
 * while building also needs a scene that belongs to a world.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/nav/internal/nav_mesh_builder.h"
#include "engine/nav/internal/nav_mesh_instance.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/object/game_object.h"
#include "engine/object/layer_mask.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(NavMeshSurface);

namespace {
// Read from the hierarchy rather than from physics, which may not have seen a fresh tree yet.
bool OnABody(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb->enabled()) return true;
    return false;
}
}  // namespace

NavMeshSurface::NavMeshSurface() {
    // The system must exist before the map holding this surface finishes instantiating, so that it
    // hears of the new tree and builds the mesh ahead of the map's Awake.
    if (World* w = World::Current()) w->GetSystem<NavigationSystem>();
}

NavMeshSurface::~NavMeshSurface() {
    RemoveNavMesh();
}

void NavMeshSurface::RemoveNavMesh() {
    if (!mesh_) return;
    // Each link of this chain may be missing during teardown. FindSystem may return null here,
    // whereas the constructor's GetSystem makes sure the system exists.
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    World* w = scene ? scene->world() : nullptr;
    NavigationSystem* sys = w ? w->FindSystem<NavigationSystem>() : nullptr;
    // Release clears mesh_ itself before it destroys the instance. With no system to ask, only the
    // pointer is dropped, because the surface does not own the mesh.
    if (sys)
        sys->Release(*this);
    else
        mesh_ = nullptr;
}

int NavMeshSurface::polygonCount() const {
    return mesh_ ? mesh_->polygonCount() : 0;
}

unsigned NavMeshSurface::walkableLayerMask() const {
    unsigned mask = 0;
    for (const std::string& name : walkableLayers) {
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Log::Error("[NAV] " + this->name() + ": NavMeshSurface.walkableLayers names an unknown layer \"" +
                       name + "\"; it is skipped");
            continue;
        }
        // Layers 0 and 3 together give 1 + 8 = 9. A layer named twice sets the same bit again, and
        // an empty list leaves 0, which no collider passes.
        mask |= 1u << unsigned(layer);
    }
    return mask;
}

void NavMeshSurface::CollectSources(std::vector<NavMeshBuildSource>& out) const {
    const unsigned mask = walkableLayerMask();
    NavMeshBuildSource source;
    std::vector<Vector3> points;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        GameObject* go = c->gameObject();
        if (!c->enabled() || c->isTrigger() || OnABody(*go)) continue;
        // The cast turns a negative layer into a huge number, so one comparison rejects both ends
        // of the range and the shift stays below 32, where it is defined.
        if (unsigned(go->layer()) >= 32 || !(mask & (1u << unsigned(go->layer())))) continue;
        if (go->GetComponentInParent<NavMeshAgent>()) continue;  // it walks with its agent
        points.clear();
        c->AppendWorldTriangles(points);
        // The points are used three by three without sharing, so the indices just count on from
        // base: 6 points added after 36 get indices 36 to 41.
        int base = int(source.vertices.size());
        source.vertices.insert(source.vertices.end(), points.begin(), points.end());
        for (int i = 0; i < int(points.size()); ++i)
            source.indices.push_back(base + i);
    }
    // All colliders share this one source. When none contributes a triangle, `out` is left as it
    // was.
    if (!source.indices.empty()) out.push_back(std::move(source));
}

bool NavMeshSurface::BuildNavMesh() {
    return BuildNavMesh({});
}

bool NavMeshSurface::BuildNavMesh(const std::vector<NavMeshBuildSource>& extra) {
    // The component must already sit on an object in a scene; only the world is allowed to be
    // missing.
    World* w = gameObject()->scene()->world();
    if (!w) {
        Log::Error("[NAV] " + name() +
                   ": a navigation mesh is built only in the live scene, not in a template");
        return false;
    }
    std::vector<NavMeshBuildSource> sources;
    CollectSources(sources);
    sources.insert(sources.end(), extra.begin(), extra.end());
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavMeshBuildSource& s : sources) {
        // An empty source passes this test and adds nothing. One bad index rejects its whole
        // source, but the other sources are still used.
        bool valid = s.indices.size() % 3 == 0;
        for (int i : s.indices)
            valid = valid && i >= 0 && size_t(i) < s.vertices.size();
        if (!valid) {
            Log::Error("[NAV] " + name() +
                       ": a build source's indices are not triples within its vertices; source skipped");
            continue;
        }
        // verts holds three floats per vertex, so after 36 floats base is 12 and the source's
        // index 2 becomes 14.
        int base = int(verts.size() / 3);
        for (Vector3 v : s.vertices)
            verts.insert(verts.end(), {v.x, v.y, v.z});
        for (int i : s.indices)
            tris.push_back(base + i);
    }
    nav::BuildConfig config;
    config.cellSize = cellSize;
    config.cellHeight = cellHeight;
    config.agentRadius = agentRadius;
    config.agentHeight = agentHeight;
    config.agentMaxClimb = agentMaxClimb;
    config.agentMaxSlope = agentMaxSlope;
    // Called even when both lists are empty: Build also removes the old mesh when no new one
    // results, and an early return here would leave it in place.
    return w->GetSystem<NavigationSystem>().Build(*this, verts, tris, config);
}

}  // namespace engine
