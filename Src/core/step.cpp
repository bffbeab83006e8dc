#include "core/step.h"
#include "core/content_limits.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/map.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"

namespace Quovar {

namespace {
Map* CurrentMap() {
    return QVBehaviour::GAME ? QVBehaviour::GAME->map.get() : nullptr;
}
[[maybe_unused]] const bool resetHold = engine::OnResetClassState(&Step::ResetClassState);
}  // namespace

void Step::ResetClassState() {
    holdRobots = false;
    _held = nullptr;
}

void Step::ReleaseHeld() {
    // Taken out before waking, so one landing is released once; holdRobots is left as it is, so
    // later landings are held while it stays set.
    engine::Ref<Step> held = _held;
    _held = nullptr;
    Map* map = CurrentMap();
    if (held && map && map->currentStep() == held.get()) held->WakeEnemies();
}

void Step::Describe(engine::ClassBuilder<Step>& c) {
    c.Field("jumpPower", &Step::jumpPower);
    c.Field("jumpDuration", &Step::jumpDuration);
    c.Field("jumpNb", &Step::jumpNb).Range(1, ContentLimits::kMaxJumpArcs);
    c.Operation("Activation", &Step::Activation);
    c.Operation("CheckEndStep", &Step::CheckEndStep);
    c.Operation("CheckSono", &Step::CheckSono);
    c.Operation("EndStep", &Step::EndStep);
}

void Step::Start() {
    for (Enemy* e : gameObject()->GetComponentsInChildren<Enemy>()) {
        enemies.emplace_back(e);
        // Set before the state call, because NewState reports to hisStep.
        e->hisStep = this;
        if (e->dangerBase)
            e->StateDanger();
        else
            e->StateEnemy();
    }
}

void Step::Activation() {
    Map* map = CurrentMap();
    Step* current = map ? map->currentStep() : nullptr;
    Character* character = PLAYER ? PLAYER->character.get() : nullptr;
    if (!current || !character) {
        WakeEnemies();
        return;
    }
    engine::Tweens::Jump(character->transform(), current->transform()->position(), jumpPower, jumpNb,
                         jumpDuration)
        .OnComplete([self = engine::Ref<Step>(this)] {
            // The step may be gone by the landing, so the Ref is tested; holdRobots is read now,
            // not when the jump began.
            if (!self) return;
            if (holdRobots)
                _held = self;
            else
                self->WakeEnemies();
        });
}

void Step::WakeEnemies() {
    _awake = true;
    std::vector<engine::Ref<Enemy>> robots = enemies;
    for (auto& e : robots)
        if (e) e->Activation();
    // Robots switched off from afar before the player arrived leave nothing hostile to clear: without
    // this check no later change would end the step and the level would stand still.
    CheckEndStep();
}

void Step::CheckEndStep() {
    CheckSono();
    Map* map = CurrentMap();
    // A boss level ends only through the boss, also after it is gone (its win is 3 s after the death).
    if (!map || map->IsBossLevel()) return;
    for (auto& e : enemies)
        if (e && e->isEnemy) return;
    // An empty list ends the step too. Once UpgradeStep has moved the map on, this test stops a
    // second ending.
    if (map->currentStep() == this) EndStep();
}

void Step::CheckSono() {
    Map* map = CurrentMap();
    Step* current = map ? map->currentStep() : nullptr;
    if (!current) return;
    bool noisy = false;
    for (auto& e : current->enemies)
        if (e && e->isSono && e->isEnemy) noisy = true;
    // Held by the step that drums, so a level left while it drums (back home, to the next one) stops them.
    if (noisy)
        GameSounds::HoldLoop(GameClip::RythmDrums, *current, 0.5f, engine::Random::Range(0.8f, 1.2f));
    else if (GameSounds::HoldsLoop(GameClip::RythmDrums, *current))
        GameSounds::ReleaseLoop(GameClip::RythmDrums, *current);
    else
        GameSounds::Pause(GameClip::RythmDrums);
}

void Step::OnDestroy() {
    GameSounds::ReleaseLoop(GameClip::RythmDrums, *this);
    QVBehaviour::OnDestroy();
}

void Step::EndStep() {
    for (auto& e : enemies)
        if (e) {
            // Written directly instead of through a State method, which would call CheckEndStep
            // again from inside the ending.
            e->isEnemy = false;
            e->canSwap = false;
        }
    Map* map = CurrentMap();
    if (!map) return;
    map->UpgradeStep();
    map->Invoke("NextStep", 1);
}

ENGINE_REGISTER_CLASS(Step);

}  // namespace Quovar
