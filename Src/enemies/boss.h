// Boss: the big robot of a boss level; hurt only by allies' blows, one hit point each. Declared data;
// its behaviour arrives with the robots.
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class Sprite;
class Image;
class Animator;
}  // namespace engine

namespace Quovar {

class Boss : public QVBehaviour {
    ENGINE_CLASS(Boss, QVBehaviour)

    float hp = 10;  // the template value is the full strength
    engine::Ref<engine::GameObject> fxPuff;
    engine::Ref<engine::Sprite> bossIconSprite;

    static void Describe(engine::ClassBuilder<Boss>& c);

protected:
    engine::Ref<engine::Image> _hpBar;
    engine::Ref<engine::Animator> _animator;
    float _hpMax = 0;
};

}  // namespace Quovar
