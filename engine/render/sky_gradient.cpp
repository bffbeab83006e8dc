/*
 * Keeps a sky registered while enabled, stamped by order of enabling.
 */
#include "engine/render/sky_gradient.h"

#include "engine/render/render_system.h"

namespace engine {

namespace {
uint64_t nextEnableStamp = 1;
}

SkyGradient::~SkyGradient() {
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

void SkyGradient::OnEnable() {
    // Enabling again takes a new stamp: A 1, B 2, then A 3.
    enableStamp = nextEnableStamp++;
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void SkyGradient::OnDisable() {
    // FindCurrent, since Current could create a system during teardown.
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

ENGINE_REGISTER_CLASS(SkyGradient);

}  // namespace engine
