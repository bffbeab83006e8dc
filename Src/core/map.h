// Map: one level, an instance of a map template. It owns the ordered chain of steps under stepsParent
// and everything created during the level (robots, powers, effects), which die with it.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"
#include "core/step.h"

namespace Quovar {

class Boss;

class Map : public QVBehaviour {
    ENGINE_CLASS(Map, QVBehaviour)

    int powerLimit = 0;  // uses of the Power button this level
    engine::Ref<engine::Transform> stepsParent;
    std::vector<engine::Ref<Step>> steps;
    engine::Ref<Boss> boss;  // a map with a boss is a boss level
    int actualStep = -1;
    bool addSono = false;  // the level hands the player the Sound button

    Step* currentStep() const;

    static void Describe(engine::ClassBuilder<Map>& c);
};

}  // namespace Quovar
