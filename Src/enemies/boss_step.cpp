/*
 * Switches one mark's lit child on or off; without a `validated` object both calls do nothing and
 * isOn stays false.
 */
#include "enemies/boss_step.h"

#include "engine/content/texture.h"

namespace Quovar {

void BossStep::Describe(engine::ClassBuilder<BossStep>& c) {
    c.Field("validated", &BossStep::validated);
    c.Field("largeStep", &BossStep::largeStep);
}

void BossStep::StepOn() {
    if (validated) validated->SetActive(true);
}

void BossStep::StepOff() {
    if (validated) validated->SetActive(false);
}

ENGINE_REGISTER_CLASS(BossStep);

}  // namespace Quovar
