#include "core/map.h"

#include "enemies/boss.h"

namespace Quovar {

void Map::Describe(engine::ClassBuilder<Map>& c) {
    c.Field("powerLimit", &Map::powerLimit);
    c.Field("stepsParent", &Map::stepsParent);
    c.Field("boss", &Map::boss);
    c.Field("addSono", &Map::addSono);
}

Step* Map::currentStep() const {
    if (actualStep < 0 || actualStep >= int(steps.size())) return nullptr;
    return steps[size_t(actualStep)].get();
}

ENGINE_REGISTER_CLASS(Map);
ENGINE_REGISTER_CLASS(Step);

}  // namespace Quovar
