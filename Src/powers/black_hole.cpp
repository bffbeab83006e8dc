/*
 * Runs a timed chain over one list of robots: Start begins the Attraction coroutine, which queries
 * once, pulls, then moves the list into Explode, whose delayed callback hands it to Blast. The
 * query is not repeated, so a robot that wanders in later is neither pulled nor blasted. Entries
 * can die during the waits and have to be tested again afterwards. The Three button's action also
 * lives here and makes the targeted robot explode.
 */
#include "powers/black_hole.h"
#include "engine/render/particle_system.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "engine/world/instantiate.h"
#include "player/button_action.h"
#include "player/player.h"
#include "powers/enemies_within_reach.h"

namespace Quovar {

void BlackHole::Describe(engine::ClassBuilder<BlackHole>& c) {
    c.Field("_prefFx", &BlackHole::_prefFx).Required().CarryingInChildren<engine::ParticleSystem>();
    c.Field("_radius", &BlackHole::_radius);
    c.Field("_force", &BlackHole::_force);
}

std::vector<engine::Ref<Enemy>> BlackHole::GetAllEnemy() const {
    return GetEnemiesWithinReach(*this, _radius);
}

void BlackHole::Start() {
    StartCoroutine(Attraction());
}

engine::Routine BlackHole::Attraction() {
    // Refs, so a robot destroyed during the pull (fallen off, killed) drops out of the list.
    std::vector<engine::Ref<Enemy>> allEnemies = GetAllEnemy();
    for (const engine::Ref<Enemy>& e : allEnemies)
        e->EnableRb(true);
    float t = 0;
    do {
        // Must come before the walk below, which dereferences entries unchecked: robots may have
        // been destroyed while the coroutine waited for the next frame.
        std::erase_if(allEnemies, [](const engine::Ref<Enemy>& e) { return !e; });
        Map* map = GAME ? GAME->map.get() : nullptr;
        Step* current = map ? map->currentStep() : nullptr;
        const float dt = engine::Time::deltaTime();
        const engine::Vector3 centre = transform()->position();
        for (const engine::Ref<Enemy>& ref : allEnemies) {
            Enemy* e = ref.get();
            // Robots of other steps stay in the list, so they escape the pull but not the blast.
            if (!current || e->hisStep.get() != current) continue;
            if (engine::Rigidbody* body = e->rb()) {
                const engine::Vector3 dir = (centre - e->transform()->position()).normalized();
                // At 50 frames a second dt is 0.02 and each push is 10, about 150 of them adding
                // up to 1500; at 25 frames, 75 pushes of 20 give the same.
                body->AddForce(dir * (kPullForce * dt), engine::ForceMode::Force);
            }
        }
        t += dt;
        co_await engine::EndOfFrame{};
    } while (t < kPullSeconds);
    Explode(std::move(allEnemies));
}

void BlackHole::Explode(std::vector<engine::Ref<Enemy>> allEnemies) {
    CreateBurst();
    engine::Transform* me = transform();
    if (me->childCount() > 0) engine::Destroy(me->GetChild(0)->gameObject());
    InvokeCallback(kBlastDelaySeconds, [this, allEnemies = std::move(allEnemies)] { Blast(allEnemies); });
}

void BlackHole::Blast(const std::vector<engine::Ref<Enemy>>& allEnemies) {
    const engine::Vector3 centre = transform()->position();
    for (const engine::Ref<Enemy>& ref : allEnemies) {
        Enemy* e = ref.get();
        // The last purge ran during the pull, so robots lost since then show up here as null.
        if (!e) continue;
        e->EnableRb(true);
        if (engine::Rigidbody* body = e->rb())
            body->AddExplosionForce(_force, centre, _radius, kBlastUpwards, engine::ForceMode::Impulse);
    }
    GameSounds::Play(GameClip::Punch);
    CreateBurst();
    engine::Destroy(gameObject());
}

void BlackHole::CreateBurst() {
    Map* map = GAME ? GAME->map.get() : nullptr;
    // Parented to the map so that the burst outlives this object, which Blast destroys right
    // after.
    if (_prefFx && map)
        engine::Instantiate(_prefFx.get(), transform()->position(), engine::Quaternion::identity(),
                            map->transform());
}

void ButtonAction::ThreeButton(Player& player) {
    Enemy* target = ButtonAction::NumberTarget(player);
    if (!target) return;
    target->Explode();
    Complete();
}

ENGINE_REGISTER_CLASS(BlackHole);

}  // namespace Quovar
