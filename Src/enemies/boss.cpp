#include "enemies/boss.h"

#include "engine/anim/animator.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Quovar {

void Boss::Describe(engine::ClassBuilder<Boss>& c) {
    c.Field("hp", &Boss::hp);
    c.Field("fxPuff", &Boss::fxPuff);
    c.Field("bossIconSprite", &Boss::bossIconSprite);
}

ENGINE_REGISTER_CLASS(Boss);

}  // namespace Quovar
