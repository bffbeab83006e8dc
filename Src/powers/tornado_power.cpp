/*
 * Runs a whirlwind in two phases. LaunchTornado hands the target to physics and starts two
 * coroutines side by side: the sounds, and Tornado, which swallows the target for 2 s and destroys
 * it. Tornado then starts Roaming, schedules the object's end and pulls robots in frame by frame.
 * Roaming only steers the agent; the pull follows because it reads the object's position afresh on
 * each pass.
 */
#include "powers/tornado_power.h"

#include "core/game_sounds.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"
#include "powers/enemies_within_reach.h"
#include "powers/launch_power.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

engine::NavMeshAgent* TornadoPower::agent() const {
    return _agent.get();
}

void TornadoPower::Describe(engine::ClassBuilder<TornadoPower>& c) {
    c.Field("_tornado", &TornadoPower::_tornado).Required();
    c.Field("_moveRadius", &TornadoPower::_moveRadius);
    c.Field("_tornadoRadius", &TornadoPower::_tornadoRadius);
    // Registered by name because Roaming schedules its own next call through Invoke with this
    // string.
    c.Operation("Roaming", &TornadoPower::Roaming);
}

void TornadoPower::Awake() {
    QVBehaviour::Awake();
    _agent = GetComponent<engine::NavMeshAgent>();
}

std::vector<engine::Ref<Enemy>> TornadoPower::GetAllEnemy() const {
    return GetEnemiesWithinReach(*this, _tornadoRadius, InAStep);
}

void TornadoPower::LaunchTornado(Enemy* e) {
    if (e) {
        e->EnableRb(true);
        // PortalPower's query skips robots with this mark, so a portal opened nearby leaves the
        // target to the tornado.
        e->isSwallowed = true;
    }
    // Started even without a target: the funnel still grows and the wandering phase still follows.
    StartCoroutine(Tornado(engine::Ref<Enemy>(e)));
    StartCoroutine(SoundWooshPlay());
}

engine::Routine TornadoPower::Tornado(engine::Ref<Enemy> e) {
    const float speed = 5;
    float t = 0;
    while (t < kSwallowSeconds) {
        const float dt = engine::Time::deltaTime();
        if (Enemy* target = e.get()) {
            // Per frame, not per second: the spin rises from 5 to nearly 65 degrees a frame.
            engine::Transform* robot = target->transform();
            const engine::Vector3 euler = robot->eulerAngles();
            robot->SetEulerAngles({euler.x, euler.y + speed + speed * 6 * t, euler.z});
        }
        // This half lasts about one second, so the summed dt takes about 1 off the target's scale
        // on each axis and adds about 3 to the funnel's.
        if (t >= 1) {
            if (Enemy* target = e.get())
                target->SetScale(target->transform()->localScale() - engine::Vector3::one() * dt);
            if (_tornado) {
                engine::Transform* funnel = _tornado->transform();
                funnel->SetLocalScale(funnel->localScale() + engine::Vector3::one() * (3 * dt));
            }
        }
        t += dt;
        co_await engine::EndOfFrame{};
    }
    // Looked up again after the waits, since something else may have destroyed the target in the
    // meantime.
    if (Enemy* target = e.get()) target->DestroyEnemy();
    Roaming();
    // Must be scheduled before the loop below, which has no exit of its own: the pull ends when
    // the object is destroyed 7 s later.
    InvokeCallback(kWanderSeconds, [this] { engine::Destroy(gameObject()); });
    for (;;) {
        const float dt = engine::Time::deltaTime();
        const engine::Vector3 eye = transform()->position() + engine::Vector3::up() * kPullHeight;
        for (const engine::Ref<Enemy>& ref : GetAllEnemy()) {
            Enemy* robot = ref.get();
            if (!robot) continue;
            // Again every pass, so a robot within reach never walks again.
            robot->EnableRb(true);
            if (engine::Rigidbody* body = robot->rb()) {
                // Normalised, so the pull is equally strong near and far. With a frame of 0.02 s
                // the force is 1000 * 0.02 = 20, towards the point above the centre.
                const engine::Vector3 dir = (eye - robot->transform()->position()).normalized();
                body->AddForce(dir * (kPullForce * dt), engine::ForceMode::Force);
            }
        }
        co_await engine::EndOfFrame{};
    }
}

void TornadoPower::Roaming() {
    if (_agent && _agent->enabled()) {
        const engine::Vector3 step{engine::Random::Range(-_moveRadius, _moveRadius), 0,
                                   engine::Random::Range(-_moveRadius, _moveRadius)};
        // The square is centred on the present position, not on the launch point, so the tornado
        // can drift further away with each draw.
        _agent->SetDestination(transform()->position() + step);
    }
    // Whole numbers with the upper end left out give 2 or 3 s, which makes three or four draws in
    // the 7 s of wandering. It stands outside the agent check, so the chain goes on while the
    // agent is disabled.
    Invoke("Roaming", float(engine::Random::Range(2, 4)));
}

engine::Routine TornadoPower::SoundWooshPlay() {
    float volume = 1;
    for (int i = 0; i < 15; ++i) {
        // The whooshes keep their own pitch; only their volume fades.
        if (GameUtils::QVManager* qv = QVMANAGER.get())
            if (GameUtils::SoundManager* sounds = qv->soundManager())
                sounds->PlayEffect(ClipName(GameClip::Woosh), volume, "", 0.03f);
        // The first whoosh plays at volume 1 and the fifteenth at about 1 - 14 * 0.05 = 0.3. The
        // howl follows after roughly 1.5 s, before the target is gone.
        volume -= 0.05f;
        co_await engine::WaitForSeconds{0.1f};
    }
    GameSounds::Play(GameClip::HowlingWind);
}

void ButtonAction::SixButton(Player& player) {
    LaunchPowerButton(player, player.prefTornadoPower, "prefTornadoPower", 0, &TornadoPower::LaunchTornado);
}

ENGINE_REGISTER_CLASS(TornadoPower);

}  // namespace Quovar
