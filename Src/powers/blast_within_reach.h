// The blast the impale and the orbital strike end with: the launched robot among those within reach is
// destroyed, every other one is woken into physics and thrown off the centre by one explosion impulse.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/object/object.h"

namespace Quovar {

class Enemy;

inline constexpr float kBlastForce = 30;
inline constexpr float kBlastUpwards = 1.3f;

// Walks `found` in order, skipping entries destroyed meanwhile: the target is destroyed once per entry
// still alive (a target with two colliders is asked twice, destroyed once). Returns whether it was.
bool BlastWithinReach(const std::vector<engine::Ref<Enemy>>& found, const engine::Ref<Enemy>& target,
                      engine::Vector3 centre, float radius);

}  // namespace Quovar
