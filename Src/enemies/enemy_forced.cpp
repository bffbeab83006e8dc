// Enemy: forced motion. The hand-over between the agent and physics, the punch, the rocket flight
// and the explosion into a black hole.
#include "core/game.h"
#include "core/game_sounds.h"
#include "core/juice.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"

namespace Quovar {

namespace {
// Null when there is no game or no map; both users test for it and then create nothing.
engine::Transform* MapTransform() {
    Map* map = QVBehaviour::GAME ? QVBehaviour::GAME->map.get() : nullptr;
    return map ? map->transform() : nullptr;
}

// Effects live under the map so they vanish with the level at the latest.
void CreateEffect(engine::GameObject* pref, engine::Vector3 position) {
    engine::Transform* parent = MapTransform();
    if (pref && parent) engine::Instantiate(pref, position, engine::Quaternion::identity(), parent);
}
}  // namespace

// Agent and animator are switched off before the body leaves kinematic mode, so they don't steer
// it while physics does. While the behaviour stays enabled, RestRule undoes the hand-over with
// EnableRb(false) once the body has stayed slower than 0.2 for over 2 s.
void Enemy::EnableRb(bool on) {
    if (_agent) _agent->SetEnabled(!on);
    if (_animator) _animator->SetEnabled(!on);
    if (_rb) _rb->SetIsKinematic(!on);
}

// Freezing makes the body kinematic, the opposite of EnableRb(true), so RestRule keeps its timer
// at zero and doesn't end the freeze: the caller must do so with DisableAll(false).
void Enemy::DisableAll(bool on) {
    if (_agent) _agent->SetEnabled(!on);
    if (_animator) _animator->SetEnabled(!on);
    if (_rb) {
        _rb->SetUseGravity(!on);
        _rb->SetIsKinematic(on);
    }
}

void Enemy::Repulse(engine::Vector3 hitPos) {
    // Has to come before the push, since a kinematic body ignores forces.
    EnableRb(true);
    GameSounds::Play(GameClip::Punch);
    GameSounds::Play(GameClip::WhooshWind, 0.25f);
    CreateEffect(_hitFx.get(), hitPos);
    Player* player = PLAYER.get();
    if (_rb && player && player->character) {
        // Half a unit above the origin, so the push also tips the robot over.
        engine::Vector3 at = transform()->position() + transform()->up() * 0.5f;
        // The push follows the character's facing; hitPos only places the spark.
        _rb->AddForceAtPosition(player->character->transform()->forward() * 20, at,
                                engine::ForceMode::Impulse);
    }
}

void Enemy::RocketPower() {
    for (auto& spot : _rocketSpot) {
        if (!spot || !_rocketPrefab) continue;
        engine::GameObject* rocket = engine::Instantiate(_rocketPrefab.get(), spot.get());
        if (!rocket) continue;
        rocket->transform()->SetLocalScale(engine::Vector3::zero());
        engine::Tweens::Scale(rocket->transform(), 1.0f, 0.3f);
    }
    if (_agent) _agent->SetEnabled(false);
    InvokeCallback(0.4f, [this] {
        int dir = engine::Random::Range(-1, 2);
        float time = engine::Random::Range(2.0f, 4.0f);
        StartCoroutine(Rocket(dir, time, [this] {
            GameSounds::Play(GameClip::DeathRobot, 0.75f);
            engine::Destroy(gameObject());
        }));
    });
}

engine::Routine Enemy::Rocket(int dir, float time, std::function<void()> onComplete) {
    // Held by this robot: the loop stops with the flight, or with the robot if it goes first.
    GameSounds::HoldLoop(GameClip::Flyloop, *this, 1, engine::Random::Range(1.0f, 1.2f));
    if (dir == 0) dir = -1;
    float t = 0;
    while (t < time) {
        float dt = engine::Time::deltaTime();
        t += dt;
        engine::Transform* me = transform();
        // The roll's rate grows evenly from 0 to 360 degrees per second over the flight.
        me->Rotate(engine::Vector3::forward(), (t / time) * (dt * 360) * float(dir),
                   engine::Transform::Space::Self);
        me->SetPosition(me->position() + me->up() * 20 * dt);
        co_await engine::EndOfFrame{};
    }
    CreateEffect(_rocketFx.get(), transform()->position());
    if (onComplete) onComplete();
    GameSounds::SoftImpact();
    GameSounds::ReleaseLoop(GameClip::Flyloop, *this);
    GameSounds::Play(GameClip::Explosion);
    Juice::Blast();
}

void Enemy::Explode() {
    // On its way to becoming a black hole: it still walks and strikes during the pulse, but no other
    // power takes it (a second explosion would leave two black holes).
    isSwallowed = true;
    GameSounds::Play(GameClip::CreateHole);
    // The pulse: 8 yoyo traversals of 0.25 s, 2 s in all, ending at the scale it had.
    engine::Tweens::Scale(transform(), 1.3f, 0.25f)
        .SetLoops(8, engine::LoopType::Yoyo)
        .OnComplete([self = engine::Ref<Enemy>(this)] {
            Enemy* me = self.get();
            if (!me) return;
            me->EnableRb(true);
            engine::Transform* parent = MapTransform();
            if (me->_prefBlackHole && parent) {
                engine::Vector3 at =
                    me->_spotBlackHole ? me->_spotBlackHole->position() : me->transform()->position();
                engine::GameObject* hole =
                    engine::Instantiate(me->_prefBlackHole.get(), at, engine::Quaternion::identity(), parent);
                if (hole) {
                    hole->transform()->SetLocalScale(engine::Vector3::zero());
                    engine::Tweens::Scale(hole->transform(), 1.0f, 1.0f);
                }
                Juice::Blast();
            }
            engine::Tweens::Scale(me->transform(), 0.01f, 1.0f).OnComplete([self] {
                if (self) engine::Destroy(self->gameObject());
            });
        });
}

}  // namespace Quovar
