// Enemy: the changes outside the ordinary state table. The random swap, waking a stray robot as an
// ally, switching off and the disco face.
#include "core/game.h"
#include "core/game_sounds.h"
#include "core/juice.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"

namespace Quovar {

void Enemy::RandomChange() {
    if (!canSwap) return;
    if (_actualFace) engine::Destroy(_actualFace.get());
    _actualFace = nullptr;
    // 0.9 and back: two yoyo traversals of 0.15 s, ending at the scale it had.
    engine::Tweens::Scale(transform(), 0.9f, 0.15f).SetLoops(2, engine::LoopType::Yoyo);
    if (_animator) _animator->SetTrigger("Swap");
    if (_agent) _agent->speed = 0;

    // The last face (Disco) is never drawn; the current state may be drawn again.
    int faceCount = RESOURCESMANAGER ? int(RESOURCESMANAGER->faces.size()) : 0;
    int r = engine::Random::Range(0, faceCount - 1);
    // A second swap within 0.5 s replaces the first one's pending state; this also stops roaming.
    CancelInvoke();
    static const char* const kStates[] = {"StateEnemy", "StateAlly", "StateNeutral", "StateStun",
                                          "StateDanger"};
    if (r >= 0 && r < int(std::size(kStates)))
        Invoke(kStates[r], 0.5f);
    else
        engine::Log::Info("!!! YOU NEED TO SET AN OTHER FACE HERE !!!");
}

void Enemy::StartAlly() {
    _activated = true;
    if (_agent) _agent->SetEnabled(true);
    Map* map = GAME ? GAME->map.get() : nullptr;
    hisStep = map ? map->currentStep() : nullptr;
    StateAlly();
}

void Enemy::StateOff() {
    _lastState = "StateOff";
    canSwap = false;
    // Off is final: a swap's state still due (or the roaming loop) would bring the robot back to life.
    CancelInvoke();
    if (_actualFace) engine::Destroy(_actualFace.get());
    _actualFace = nullptr;
    isEnemy = false;
    if (_animator) _animator->SetTrigger("Off");
    if (_screenMat) {
        Juice::PlaySwitchOff();  // its pitch rises over quick successive switch-offs
        _screenMat->SetColor(engine::Color::black());
    }
    if (_agent) _agent->SetEnabled(false);
    EnableRb(true);
    // The "Off" clip plays while the body falls.
    if (_animator) _animator->SetEnabled(true);
    if (_rb) {
        int back = engine::Random::Range(10, 51);
        engine::Transform* t = transform();
        _rb->AddForce(t->up() * 100 + (-t->forward()) * float(back), engine::ForceMode::Force);
    }
    // Final: it never gets up again and is never handed back to its agent.
    SetEnabled(false);
    if (Game::IsPlaying()) Juice::HitStop();
    if (Step* step = hisStep.get()) step->CheckEndStep();
}

void Enemy::DiscoTv() {
    ChangeFace(5);
    if (afroHairCut) afroHairCut->SetActive(true);
}

}  // namespace Quovar
