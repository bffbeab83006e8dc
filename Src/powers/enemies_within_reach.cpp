/*
 * Turns a physics sphere query into the list of robots an area power acts on, and supplies two
 * ready-made filters that narrow it to robots on a step.
 */
#include "powers/enemies_within_reach.h"

#include "core/map.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Quovar {

std::vector<engine::Ref<Enemy>> GetEnemiesWithinReach(const engine::Component& power, float radius,
                                                      const std::function<bool(const Enemy&)>& filter) {
    std::vector<engine::Ref<Enemy>> out;
    const Map* own = power.GetComponentInParent<Map>();
    const engine::Vector3 centre = power.transform()->position();
    for (const engine::Ref<engine::Collider>& ref : engine::Physics::OverlapSphere(centre, radius, ~0)) {
        engine::Collider* c = ref.get();
        Enemy* e = c ? c->GetComponentInParent<Enemy>() : nullptr;
        // An empty filter tests false and lets every robot through. Maps are compared as pointers,
        // so a power outside any map matches only robots that have none either.
        if (e && e->GetComponentInParent<Map>() == own && (!filter || filter(*e))) out.emplace_back(e);
    }
    return out;
}

bool InAStep(const Enemy& e) {
    return bool(e.hisStep);
}
bool HostileInAStep(const Enemy& e) {
    return e.hisStep && e.isEnemy;
}

}  // namespace Quovar
