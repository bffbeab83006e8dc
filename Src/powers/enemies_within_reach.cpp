#include "powers/enemies_within_reach.h"

#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Quovar {

std::vector<Enemy*> GetEnemiesWithinReach(engine::Vector3 centre, float radius,
                                          const std::function<bool(const Enemy&)>& filter) {
    std::vector<Enemy*> out;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, ~0)) {
        Enemy* e = c ? c->GetComponentInParent<Enemy>() : nullptr;
        if (e && (!filter || filter(*e))) out.push_back(e);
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
