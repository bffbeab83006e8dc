#include "enemies/enemy.h"

#include "core/step.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"

namespace Quovar {

void Enemy::Describe(engine::ClassBuilder<Enemy>& c) {
    c.Field("facePos", &Enemy::facePos);
    c.Field("screenMatBase", &Enemy::screenMatBase);
    c.Field("hp", &Enemy::hp);
    c.Field("fxPuff", &Enemy::fxPuff);
    c.Field("isAlly", &Enemy::isAlly);
    c.Field("isSono", &Enemy::isSono);
    c.Field("dangerBase", &Enemy::dangerBase);
    c.Field("afroHairCut", &Enemy::afroHairCut);
    c.Field("_range", &Enemy::_range);
    c.Field("_walkRadius", &Enemy::_walkRadius);
    c.Field("_rocketPrefab", &Enemy::_rocketPrefab);
    c.Field("_rocketSpot", &Enemy::_rocketSpot);
    c.Field("_rocketFx", &Enemy::_rocketFx);
    c.Field("_hitFx", &Enemy::_hitFx);
    c.Field("_prefBlackHole", &Enemy::_prefBlackHole);
    c.Field("_spotBlackHole", &Enemy::_spotBlackHole);
}

engine::Rigidbody* Enemy::rb() const { return _rb.get(); }

ENGINE_REGISTER_CLASS(Enemy);

}  // namespace Quovar
