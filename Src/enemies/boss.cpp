/*
 * Runs the boss's fight from full strength to the win. Start keeps the starting strength and finds
 * the bar, TakeDamage lowers both, and the last blow leads into Die, which switches off the step's
 * robots, leaves a puff and schedules the win. The _dead flag is shared by TakeDamage and Die, so
 * the death happens once.
 */
#include "enemies/boss.h"
#include "core/content_limits.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/juice.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/content/texture.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/world/instantiate.h"
#include "screens/menu_game.h"

namespace Quovar {

void Boss::Describe(engine::ClassBuilder<Boss>& c) {
    c.Field("hp", &Boss::hp).Range(1, ContentLimits::kMaxHitPoints);
    c.Field("fxPuff", &Boss::fxPuff).Required().CarryingInChildren<engine::ParticleSystem>();
    c.Field("bossIconSprite", &Boss::bossIconSprite).Required();
    c.Operation("TakeDamage", &Boss::TakeDamage);
    c.Operation("Die", &Boss::Die);
    c.Operation("SoundOpenDoor", &Boss::SoundOpenDoor);
    c.Operation("SoundCloseDoor", &Boss::SoundCloseDoor);
}

void Boss::Start() {
    // Taken before any blow: it is the divisor of the bar, so 9 points left of 10 fill it to 0.9.
    _hpMax = hp;
    _animator = GetComponent<engine::Animator>();
    auto* menu = GAME ? dynamic_cast<MenuGame*>(GAME->menuGame.get()) : nullptr;
    _hpBar = menu ? menu->bossFillBar.get() : nullptr;
}

void Boss::TakeDamage() {
    // Dead but not yet removed (destruction waits for the end of the frame): a second blow landing in
    // the frame of the death finds nothing left to hurt.
    if (_dead) return;
    if (_animator) _animator->SetTrigger("Damage");
    GameSounds::Play(GameClip::Punch);
    Juice::BossHit();
    hp -= 1;
    if (hp <= 0) {
        GameSounds::Play(GameClip::DeathRobotBoss);
        // A fractional strength can pass below zero (1.5, 0.5, -0.5), so it is set to 0 to keep
        // the bar's fill from going negative.
        hp = 0;
        Die();
    }
    if (_hpBar && _hpMax > 0) _hpBar->fillAmount = hp / _hpMax;
}

void Boss::Die() {
    if (_dead) return;
    _dead = true;
    Map* map = GAME ? GAME->map.get() : nullptr;
    if (Step* step = map ? map->currentStep() : nullptr) {
        // A copy, so that the loop stays valid if switching a robot off changes the step's own
        // list.
        std::vector<engine::Ref<Enemy>> robots = step->enemies;
        for (auto& e : robots)
            if (e) e->StateOff();
    }
    // Placed under the map, not under the boss, so the effect outlives the object destroyed below.
    if (fxPuff && map) {
        engine::GameObject* puff = engine::Instantiate(fxPuff.get(), transform()->position(),
                                                       map->transform()->rotation(), map->transform());
        if (puff) puff->transform()->SetLocalScale(puff->transform()->localScale() * 3);
    }
    // Invoked on GAME because the boss, gone by the end of the frame, could not carry a call 3 s
    // ahead.
    if (GAME) GAME->Invoke("Win", 3);
    engine::Destroy(gameObject());
}

void Boss::SoundOpenDoor() {
    GameSounds::Play(GameClip::OpenDoorFreezer);
}
void Boss::SoundCloseDoor() {
    GameSounds::Play(GameClip::CloseDoorFreezer);
}

ENGINE_REGISTER_CLASS(Boss);

}  // namespace Quovar
