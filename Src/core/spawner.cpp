/*
 * Turns a robot or boss into a source of more robots. The change to Playing starts a repeated call
 * of Spawn, which asks MayProduce whether the level still allows a newcomer, then places one under
 * the map and lists it in the current step. Two tweens bring it in, and the end of the longer one
 * hands it over to its agent and its first state. Until then the agent is off, so that the tweens
 * alone move the robot.
 */
#include "core/spawner.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/map.h"
#include "core/step.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"

namespace Quovar {

namespace {
[[maybe_unused]] const bool resetCount = engine::OnResetClassState(&Spawner::ResetClassState);

Map* CurrentMap() {
    return QVBehaviour::GAME ? QVBehaviour::GAME->map.get() : nullptr;
}
}  // namespace

void Spawner::Describe(engine::ClassBuilder<Spawner>& c) {
    c.Field("enemiesToSpawn", &Spawner::enemiesToSpawn);
    c.Field("spawnDelay", &Spawner::spawnDelay);
    c.Field("firstSpawn", &Spawner::firstSpawn);
    c.Field("hardSpawner", &Spawner::hardSpawner);
    c.Field("fxSpawn", &Spawner::fxSpawn);
    c.Field("animSpawn", &Spawner::animSpawn);
    c.Field("spawnFront", &Spawner::spawnFront);
    // InvokeRepeating finds Spawn by this text, so the name here and in the calls must stay the
    // same.
    c.Operation("Spawn", &Spawner::Spawn);
}

void Spawner::Start() {
    _enemy = GetComponent<Enemy>();
    _animator = GetComponent<engine::Animator>();
    // Only reported: the repetition is still armed, and each attempt then stops at the empty list
    // after its sound.
    if (enemiesToSpawn.empty())
        engine::Log::Error("[SPAWNER] " + name() +
                           " has no enemiesToSpawn: its attempts will produce nothing");
    if (!GAME) return;
    // Never cancelled: the repetition ends with the spawner, at the latest with its map.
    GAME->onStateChange.Subscribe(this, [this](Game::States s) {
        if (s == Game::States::Playing) InvokeRepeating("Spawn", firstSpawn, spawnDelay);
    });
}

bool Spawner::MayProduce() const {
    Map* map = CurrentMap();
    Step* current = map ? map->currentStep() : nullptr;
    if (!current) return false;
    if (GetComponent<Boss>()) return true;
    Enemy* me = _enemy.get();
    // GAME needs no check of its own here, since a current step can only have been reached through
    // it.
    return me && me->isEnemy && me->hisStep.get() == current && GAME->state() == Game::States::Playing;
}

void Spawner::Spawn() {
    GameSounds::Play(GameClip::ElectrikCharge);
    if (!MayProduce() || enemiesToSpawn.empty()) return;
    Map* map = CurrentMap();
    Step* current = map->currentStep();

    if (engine::Animator* anim = _animator.get()) {
        if (animSpawn) {
            anim->SetTrigger("Spawn");
        } else {
            anim->SetBool("Walk", false);
            anim->speed = 5;
        }
    }
    if (fxSpawn) fxSpawn->SetActive(true);

    // The upper bound is exclusive, so the index stays within the list; the early return on an
    // empty list keeps the range valid.
    Enemy* pref = enemiesToSpawn[size_t(engine::Random::Range(0, int(enemiesToSpawn.size())))].get();
    // World axes, not turned with the spawner: x in -7..6, depth 3..6 behind (or in front).
    const engine::Vector3 from = transform()->position();
    float x = float(engine::Random::Range(-7, 7));
    float z = float(engine::Random::Range(3, 7));
    // With the spawner at (10, 0, 5), x = -3 and z = 4 the landing point is (7, 0, 9), or (7, 0,
    // 1) when spawnFront is set.
    if (spawnFront) z = -z;
    _spawnPos = from + engine::Vector3{x, 0, z};
    if (!pref) {
        engine::Log::Error("[SPAWNER] " + name() + ": an entry of enemiesToSpawn is not an Enemy template");
        return;
    }

    Enemy* newcomer = engine::Instantiate(pref, from + engine::Vector3::up() * 4, transform()->rotation(),
                                          map->transform());
    if (!newcomer) return;  // a template play refuses to place, already named in the log
    newcomer->gameObject()->SetName(pref->gameObject()->name() + "#" + std::to_string(++_spawned));
    if (engine::NavMeshAgent* agent = newcomer->agent()) agent->SetEnabled(false);
    newcomer->hisStep = current;
    // Listed before its first state is applied: NewState then finds it in the list and does not
    // add it a second time.
    current->enemies.emplace_back(newcomer);
    engine::Transform* t = newcomer->transform();
    t->SetLocalScale(engine::Vector3::one() * 0.1f);
    engine::Tweens::Jump(t, _spawnPos, 3, 1, 1);
    // Hostile from here, not from the end of the growth, so the step cannot end while the newcomer
    // is still in the air.
    newcomer->isEnemy = true;
    // The growth's end belongs to the newcomer's transform: a newcomer gone before it never completes.
    engine::Tweens::Scale(t, 1.0f, 1.5f)
        .OnComplete([robot = engine::Ref<Enemy>(newcomer), hard = hardSpawner, fx = fxSpawn, anim = _animator,
                     walkBack = !animSpawn] {
            // The callback works on copies of the spawner's settings, so it can finish the arrival
            // even when the spawner has been destroyed meanwhile.
            Enemy* e = robot.get();
            if (!e) return;
            if (Spawner* own = e->GetComponent<Spawner>())
                // Its own arming waits for a change to Playing that has already passed.
                own->InvokeRepeating("Spawn", own->firstSpawn + 1, own->spawnDelay);
            // On before the state below, because that state may call Activation, which gives the
            // agent its destination.
            if (engine::NavMeshAgent* agent = e->agent()) agent->SetEnabled(true);
            if (hard)
                e->StateDanger();
            else
                e->StateEnemy();
            if (fx) fx->SetActive(false);
            if (engine::Animator* animator = anim.get()) {
                if (walkBack) animator->SetBool("Walk", true);
                animator->speed = 1;
            }
        });
}

ENGINE_REGISTER_CLASS(Spawner);

}  // namespace Quovar
