#include "core/map.h"
#include "core/content_limits.h"

#include "core/game.h"
#include "core/game_sounds.h"
#include "enemies/boss.h"
#include "engine/base/log.h"
#include "engine/tween/tween.h"
#include "player/character.h"
#include "player/player.h"

namespace Quovar {

void Map::Describe(engine::ClassBuilder<Map>& c) {
    c.Field("powerLimit", &Map::powerLimit).Range(0, ContentLimits::kMaxCharges);
    c.Field("stepsParent", &Map::stepsParent);
    c.Field("boss", &Map::boss);
    c.Field("addSono", &Map::addSono);
    c.Field("parSeconds", &Map::parSeconds);
    c.Operation("NextStep", &Map::NextStep);
    c.Operation("UpgradeStep", &Map::UpgradeStep);
}

Step* Map::currentStep() const {
    if (actualStep < 0 || actualStep >= int(steps.size())) return nullptr;
    return steps[size_t(actualStep)].get();
}

void Map::Awake() {
    QVBehaviour::Awake();
    _bossLevel = bool(boss);
    steps.clear();
    if (stepsParent)
        for (Step* s : stepsParent->gameObject()->GetComponentsInChildren<Step>())
            steps.emplace_back(s);
    if (steps.empty()) {
        // Nothing to play: without this guard the first NextStep would win at once.
        engine::Log::Error("[MAP] " + name() +
                           " has no active Step under its stepsParent; the level cannot start");
        return;
    }
    if (GAME)
        GAME->onStateChange.Subscribe(this, [this](Game::States) {
            if (!Game::IsPlaying()) return;
            // A map just replaced lives to the end of the frame: it must not play (and win) the new level.
            if (GAME->map.get() != this) return;
            UpgradeStep();
            NextStep();
        });
    Player* player = PLAYER.get();
    if (!player) return;
    if (Character* c = player->character.get()) {
        // A jump still running from the previous level would carry the character away again.
        engine::Tweens::Kill(c->transform());
        engine::Transform* first = steps.front()->transform();
        c->transform()->SetPositionAndRotation(first->position(), first->rotation());
    }
    player->ChangePowerLimit(true, powerLimit);
}

void Map::Start() {
    if (addSono && PLAYER) PLAYER->AddButton(TypeRemoteButton::Sound);
}

void Map::NextStep() {
    if (actualStep > int(steps.size()) - 1) {
        if (Game::IsPlaying()) GAME->SetState(Game::States::Win);
    } else if (Step* step = currentStep()) {
        step->Activation();
        if (actualStep > 0) GameSounds::Play(GameClip::AttackMan);
    }
    if (PLAYER) PLAYER->LoseTarget();
}

ENGINE_REGISTER_CLASS(Map);

}  // namespace Quovar
