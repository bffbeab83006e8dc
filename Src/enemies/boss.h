// Boss: the big robot of a boss level. Hurt only by allies' blows, one hit point each, shown on the
// in-game screen's bar; at 0 it dies: the robots of the current step switch off and the level is won
// 3 s later (if still playing). While a map has a boss its steps never end by themselves.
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

    float hpMax() const { return _hpMax; }

    // One allied blow: the "Damage" trigger, a punch sound, one hit point off, the bar updated;
    // at 0 or less the death sound and Die(). Nothing once the boss has died.
    void TakeDamage();
    // Runs once: later calls (two blows in the frame of the death) do nothing.
    void Die();
    void SoundOpenDoor();   // fired by the boss's clips
    void SoundCloseDoor();  // fired by the boss's clips

    // First enable: the full strength, the controller and the in-game screen's bar.
    void Start() override;

    static void Describe(engine::ClassBuilder<Boss>& c);

protected:
    engine::Ref<engine::Image> _hpBar;
    engine::Ref<engine::Animator> _animator;
    float _hpMax = 0;
    bool _dead = false;
};

}  // namespace Quovar
