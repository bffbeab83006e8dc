// The classes the game holds once, in the main scene, and reaches through the registry: Game,
// DataManager, ResourcesManager, Player, Cam, QVManager. A template carrying one would start a second
// one (a robot carrying a Game builds maps without end), so `--check-content` reports such a template and
// play refuses to place a copy of it: Instantiate returns null and says why once.
#pragma once

#include <vector>

#include "engine/object/class_info.h"

namespace Quovar {

const std::vector<const engine::ClassInfo*>& SingleInstanceClasses();
// The single-instance class `type` is or derives from, or null.
const engine::ClassInfo* SingleInstanceClassOf(const engine::ClassInfo& type);

}  // namespace Quovar
