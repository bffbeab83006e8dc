#include "core/map.h"

namespace Quovar {

Step* Map::currentStep() const {
    if (actualStep < 0 || actualStep >= int(steps.size())) return nullptr;
    return steps[size_t(actualStep)].get();
}

ENGINE_REGISTER_CLASS(Map);
ENGINE_REGISTER_CLASS(Step);

}  // namespace Quovar
