#include "powers/cat_power.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/world/instantiate.h"
#include "player/button_action.h"
#include "player/character.h"
#include "player/player.h"
#include "powers/launch_power.h"

namespace Quovar {

namespace {
engine::Transform* CharacterOf(const Player* player) {
    return player && player->character ? player->character->transform() : nullptr;
}

// Every particle system of the cloud (puffs, dust, flashes) stops emitting together; its solid parts
// (stars, paw, fist) shrink away by the cloud's own animation.
void StopEmitting(engine::GameObject* cloud) {
    for (engine::ParticleSystem* ps : cloud->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Stop();
}
}  // namespace

void CatPower::Describe(engine::ClassBuilder<CatPower>& c) {
    c.Field("_prefFx", &CatPower::_prefFx).Required().CarryingInChildren<engine::ParticleSystem>();
}

void CatPower::Start() {
    GameSounds::Play(GameClip::Cat, 0.5f);
}

void CatPower::LaunchFight(Enemy* e) {
    const engine::Vector3 cat = transform()->position();
    engine::Vector3 fightPoint = cat;
    // Without a character the cloud rises on the cat itself. Otherwise it stands 2 units towards
    // the character: with the cat at x = 0 and the character at x = 10, at x = 2.
    if (engine::Transform* character = CharacterOf(PLAYER.get()))
        fightPoint = cat + (character->position() - cat).normalized() * kCloudDistance;
    GameSounds::Play(GameClip::FightCartoon);
    engine::Ref<engine::GameObject> cloud;
    Map* map = GAME ? GAME->map.get() : nullptr;
    if (_prefFx && map)
        cloud =
            engine::Instantiate(_prefFx.get(), fightPoint, engine::Quaternion::identity(), map->transform());
    InvokeCallback(kFightSeconds, [this, target = engine::Ref<Enemy>(e), cloud] { Knockout(target, cloud); });
}

void CatPower::Knockout(const engine::Ref<Enemy>& target, const engine::Ref<engine::GameObject>& cloud) {
    const float side = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    // A robot another power has started to swallow meanwhile is left to it, like one that is gone.
    if (Enemy* e = target.get(); e && !e->isSwallowed) {
        if (engine::Rigidbody* body = e->rb()) {
            // World axes: the robot flies left or right across the screen whatever it faces.
            body->AddForce(
                (engine::Vector3::right() * side + engine::Vector3::up() * kKnockoutUp) * kKnockout,
                engine::ForceMode::Impulse);
            body->AddTorque(e->transform()->forward() * side * kSpin, engine::ForceMode::Impulse);
        }
    }
    GameSounds::Play(GameClip::DeathRobotInFight);
    if (engine::Animator* animator = GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Sit");
    if (engine::Transform* character = CharacterOf(PLAYER.get())) transform()->LookAt(character->position());
    InvokeCallback(kCloudStopSeconds, [this, cloud] {
        if (!cloud) return;
        StopEmitting(cloud.get());
        InvokeCallback(kCloudLingerSeconds, [cloud] {
            if (cloud) engine::Destroy(cloud.get());
        });
    });
}

// ---- the throw --------------------------------------------------------------------------------------

void ButtonAction::FourButton(Player& player) {
    Enemy* target = ButtonAction::NumberTarget(player);
    if (!target) return;
    engine::Transform* character = CharacterOf(&player);
    if (!character) return;
    const float side = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    const engine::Vector3 spawn =
        character->position() - character->forward() * 1.5f + character->right() * (4.5f * side);
    auto* power = static_cast<CatPower*>(CreatePowerObject(player, player.prefCatProjectil.get(), spawn,
                                                           "prefCatProjectil", CatPower::StaticClass()));
    if (!power) return;
    engine::GameObject* cat = power->gameObject();
    if (engine::Animator* animator = cat->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("Jump");
    // The victim is the robot targeted now, whatever the aim does during the flight; it may be gone
    // by the landing, and the cat fights all the same.
    engine::Ref<Enemy> victim(target);
    target->EnableRb(true);
    player.LaunchBezier(cat, target->transform()->position(), 6, 0.8f,
                        [cat = engine::Ref<CatPower>(power), victim] {
                            if (cat) cat->LaunchFight(victim.get());
                        });
    Complete();
}

ENGINE_REGISTER_CLASS(CatPower);

}  // namespace Quovar
