#include "enemies/boss.h"

#include "engine/anim/animator.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Quovar {
ENGINE_REGISTER_CLASS(Boss);
}
