// The rule by which every area power gathers the robots within its reach: an overlap-sphere query over
// all layers at the power's position, and for each collider, in the query's order, the Enemy on its
// object or its nearest ancestor, kept when it belongs to the power's own map and passes the power's
// filter. (A power still running as its level ends must not reach the next level's robots, built at
// the same place in the same frame.) Nothing is de-duplicated: a
// robot with several colliders inside the sphere is listed once per collider. The list holds Refs, so an
// entry destroyed while the power walks it (or listed twice and already gone) reads as null.
#pragma once

#include <functional>
#include <vector>

#include "engine/object/component.h"

namespace Quovar {

class Enemy;

std::vector<engine::Ref<Enemy>> GetEnemiesWithinReach(const engine::Component& power, float radius,
                                                      const std::function<bool(const Enemy&)>& filter = {});
// The common filters.
bool InAStep(const Enemy& e);
bool HostileInAStep(const Enemy& e);

}  // namespace Quovar
