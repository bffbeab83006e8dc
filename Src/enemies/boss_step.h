// BossStep: one mark of the boss forecast on the in-game screen; lit (its `validated` child shown) for
// each normal level won towards the next boss.
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class Sprite;
}

namespace Quovar {

class BossStep : public QVBehaviour {
    ENGINE_CLASS(BossStep, QVBehaviour)

    engine::Ref<engine::GameObject> validated;  // the lit look
    engine::Ref<engine::Sprite> largeStep;      // a larger picture the mark can switch to

    void StepOn();
    void StepOff();
    bool isOn() const { return validated && validated->activeSelf(); }

    static void Describe(engine::ClassBuilder<BossStep>& c);
};

}  // namespace Quovar
