/*
 * Applies one blast to a list gathered beforehand, splitting it into the target and the rest. The
 * result tells the caller whether the target was in the list and still alive.
 */
#include "powers/blast_within_reach.h"

#include "enemies/enemy.h"
#include "engine/physics/rigidbody.h"

namespace Quovar {

bool BlastWithinReach(const std::vector<engine::Ref<Enemy>>& found, const engine::Ref<Enemy>& target,
                      engine::Vector3 centre, float radius) {
    bool destroyed = false;
    for (const engine::Ref<Enemy>& ref : found) {
        Enemy* e = ref.get();
        // Checked first, so a dead entry cannot match a dead target.
        if (!e) continue;
        if (ref == target) {
            e->DestroyEnemy();
            destroyed = true;
        } else {
            e->EnableRb(true);
            if (engine::Rigidbody* body = e->rb())
                body->AddExplosionForce(kBlastForce, centre, radius, kBlastUpwards,
                                        engine::ForceMode::Impulse);
        }
    }
    return destroyed;
}

}  // namespace Quovar
