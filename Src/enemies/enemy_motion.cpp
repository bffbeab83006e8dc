// Enemy: what a robot does by itself every frame (chase, strike, roam), the blow, speed changes, and
// what its destruction updates.
#include <algorithm>

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/juice.h"
#include "core/map.h"
#include "core/step.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"

namespace Quovar {

namespace {
engine::Transform* CharacterTransform() {
    Player* p = QVBehaviour::PLAYER.get();
    return p && p->character ? p->character->transform() : nullptr;
}
}  // namespace

void Enemy::Update() {
    if (Game::IsPlaying() && _activated) {
        if (isEnemy) {
            if (engine::Transform* character = CharacterTransform()) Targeting(character);
        } else if (isAlly && !_stop) {
            AllyStep();
        }
    }
    if (devKeys) DevKeys();
}

void Enemy::AllyStep() {
    engine::Transform* character = CharacterTransform();
    if (_target && _target.get() != character) {
        Targeting(_target.get());
        return;
    }
    // A target left over from the robot's hostile days (the character) or gone: pick a robot of the step.
    std::vector<Enemy*> candidates;
    if (Step* step = hisStep.get())
        for (auto& e : step->enemies)
            if (e) candidates.push_back(e.get());
    if (!candidates.empty()) {
        Enemy* pick = candidates[size_t(engine::Random::Range(0, int(candidates.size())))];
        Targeting(pick->transform());
        return;
    }
    Map* map = GAME ? GAME->map.get() : nullptr;
    if (map && map->boss) {
        _target = map->boss->transform();  // the walk towards it starts next frame
        return;
    }
    _stop = true;  // nothing left to fight on this level: wander for good
    Roaming();
}

void Enemy::DevKeys() {
    using engine::Input::GetKeyDown;
    if (GetKeyDown(engine::KeyCode::J)) RocketPower();
    if (GetKeyDown(engine::KeyCode::H)) {
        engine::Transform* t = transform();
        Repulse(t->position() + t->forward() + engine::Vector3::up());
    }
    if (GetKeyDown(engine::KeyCode::G)) Explode();
}

void Enemy::Targeting(engine::Transform* target) {
    if (!target || !_agent || !_agent->enabled()) return;
    _target = target;
    _agent->SetDestination(target->position());
    if (CountOutIfStranded()) return;
    float distance = (target->position() - transform()->position()).magnitude();
    if (distance < _range && !_isAttacking) {
        _isAttacking = true;
        Attack();
    }
}

void Enemy::Attack() {
    if (_animator) _animator->SetTrigger("Attack");
}

void Enemy::Damage() {
    if (isEnemy) {
        // Only a level being played can be lost: a blow landing after a skip to Win changes nothing.
        if (!Game::IsPlaying()) return;
        GameSounds::HeavyImpact();
        GAME->SetState(Game::States::Lose);
        return;
    }
    engine::Transform* target = _target.get();
    if (target) {
        if (Enemy* victim = target->GetComponent<Enemy>()) {
            victim->hp -= 1;
            GameSounds::Play(GameClip::Punch);
            if (victim->hp <= 0) {
                GameSounds::Play(GameClip::DeathRobot);
                engine::Destroy(victim->gameObject());
                _target = nullptr;
            }
        } else if (Boss* boss = target->GetComponent<Boss>()) {
            boss->TakeDamage();
        }
    }
    // Also when the target vanished before the blow: the ally goes on to its next attack.
    _isAttacking = false;
}

void Enemy::Roaming() {
    if (_agent && _agent->enabled() && !isEnemy) {
        float x = engine::Random::Range(-_walkRadius, _walkRadius);
        float z = engine::Random::Range(-_walkRadius, _walkRadius);
        _agent->SetDestination(_startPos + engine::Vector3{x, 0, z});
    }
    Invoke("Roaming", float(engine::Random::Range(3, 6)));
}

void Enemy::ChangeSpeed(float speedModifier, float animSpeedModifier) {
    if (_agent) _agent->speed = std::max(_agent->speed + speedModifier, 0.25f);
    if (_animator) _animator->speed = std::max(_animator->speed + animSpeedModifier, 0.15f);
}

void Enemy::SetScale(engine::Vector3 scale) {
    transform()->SetLocalScale(
        {std::max(scale.x, kMinScale), std::max(scale.y, kMinScale), std::max(scale.z, kMinScale)});
}

void Enemy::KeepScaleAboveFloor() {
    const engine::Vector3 scale = transform()->localScale();
    if (scale.x < kMinScale || scale.y < kMinScale || scale.z < kMinScale) SetScale(scale);
}

void Enemy::DestroyEnemy() {
    engine::Destroy(gameObject());
}

void Enemy::OnDestroy() {
    // Whatever ends a flight early (another power, a fall, the level torn down), its engine goes too.
    GameSounds::ReleaseLoop(GameClip::Flyloop, *this);
    // Outside play (a level torn down on the way home, an end screen, shutdown) nothing is updated.
    if (!isQuitting && Game::IsPlaying()) {
        if (PLAYER) PLAYER->TestLoseTarget(this);
        Juice::HitStop();
        Map* map = GAME->map.get();
        if (fxPuff && map)
            engine::Instantiate(fxPuff.get(), transform()->position(), map->transform()->rotation(),
                                map->transform());
        if (Step* step = hisStep.get()) {
            std::erase_if(step->enemies, [this](const engine::Ref<Enemy>& e) { return e.get() == this; });
            step->CheckEndStep();
        }
    }
    QVBehaviour::OnDestroy();
}

void Enemy::LateUpdate() {
    // Fallen off the arena.
    if (transform()->position().y < -4) {
        engine::Destroy(gameObject());
        return;
    }
    RestRule();
}

void Enemy::RestRule() {
    if (!_rb || _rb->isKinematic()) {
        _delayEnableRb = 0;
        return;
    }
    bool still = _rb->velocity().magnitude() < 0.2f;
    if (still && _delayEnableRb > 2) {
        EnableRb(false);
        _delayEnableRb = 0;
        _thrown = true;
        _strandedFor = 0;
    } else if (still) {
        _delayEnableRb += engine::Time::deltaTime();
    } else {
        _delayEnableRb = 0;
    }
}

bool Enemy::CountOutIfStranded() {
    if (!_thrown || _agent->pathPending()) return false;
    if (!_agent->pathIsPartial()) {
        if (_agent->hasPath()) _thrown = false;  // a way back: walking on as usual
        return false;
    }
    // A moment's grace: the crowd may still be settling the agent on the mesh after the landing.
    _strandedFor += engine::Time::deltaTime();
    if (_strandedFor < 1.0f) return false;
    engine::Log::Info("[ENEMY] " + name() + " landed where no way leads back: counted out");
    engine::Destroy(gameObject());
    return true;
}

}  // namespace Quovar
