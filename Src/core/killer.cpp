#include "core/killer.h"

#include "enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/instantiate.h"

namespace Quovar {

void Killer::OnTriggerEnter(engine::Collider& other) {
    // The body that entered is the collider's rigidbody when it has one (a robot's collider may sit
    // on a child of the robot).
    engine::Rigidbody* body = other.attachedRigidbody();
    Enemy* robot = body ? body->GetComponent<Enemy>() : other.GetComponent<Enemy>();
    if (!robot) return;
    if ((robot->isEnemy && killEnemy) || (robot->isAlly && killAlly)) engine::Destroy(robot->gameObject());
}

ENGINE_REGISTER_CLASS(Killer);

}  // namespace Quovar
