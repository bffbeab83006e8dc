#include "powers/disco_power.h"

#include "core/game_sounds.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "powers/launch_power.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

namespace {
// The robot's model: the part that drops to the floor and rises back.
engine::Transform* ModelOf(Enemy& e) {
    engine::Transform* robot = e.transform();
    return robot->childCount() > 0 ? robot->GetChild(0) : nullptr;
}
}  // namespace

void DiscoPower::Describe(engine::ClassBuilder<DiscoPower>& c) {
    c.Field("_discoDance", &DiscoPower::_discoDance).Required();
}

void DiscoPower::LaunchDiscoPartyBaby(Enemy* e) {
    const std::string song = ClipName(GameClip::DiscoSound);
    const float pitch = engine::Random::Range(0.9f, 1.1f);  // narrower than other effects: the tune holds
    if (GameUtils::QVManager* qv = QVMANAGER.get())
        if (GameUtils::SoundManager* sounds = qv->soundManager())
            sounds->PlayEffect(song, 1, pitch, "", 0.03f);
    _target = e;
    if (engine::Transform* model = e ? ModelOf(*e) : nullptr) {
        // Read before the tween starts, since the drop overwrites the height that EndOfParty
        // restores.
        initPosy = model->localPosition().y;
        engine::Tweens::LocalMoveY(model, 0, kDropSeconds);
    }
    // The drop takes 0.1 s, so the model has 0.05 s on the floor before the dance.
    InvokeCallback(kDanceDelaySeconds, [this] { Dance(); });
}

bool DiscoPower::TargetTaken() const {
    return !_target || _target->isSwallowed;
}

void DiscoPower::Dance() {
    if (TargetTaken()) {
        engine::Destroy(gameObject());
        return;
    }
    Enemy* e = _target.get();
    if (_discoDance) _discoDance->SetActive(true);
    e->DiscoTv();
    _dancing = true;
    engine::Transform* robot = e->transform();
    _hops = engine::Tweens::Jump(robot, robot->position(), kJumpHeight, kJumps, kDanceSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self = engine::Ref<DiscoPower>(this)] {
                    if (self) self->EndOfParty();
                });
}

void DiscoPower::Update() {
    if (!_dancing || !TargetTaken()) return;
    // The hops would hold a robot another power is swallowing where it danced (a portal's sink stopped
    // half under the floor): they stop, and the party ends without the disco state.
    _hops.Kill();
    _dancing = false;
    engine::Destroy(gameObject());
}

void DiscoPower::EndOfParty() {
    _dancing = false;
    Enemy* e = _target.get();
    if (e) {
        e->StateDisco();
        if (engine::Transform* model = ModelOf(*e)) engine::Tweens::LocalMoveY(model, initPosy, kRiseSeconds);
    }
    engine::Destroy(gameObject());
}

// The disco object is created 0.1 units above the target's position.
void ButtonAction::NineButton(Player& player) {
    LaunchPowerButton(player, player.prefDiscoPower, "prefDiscoPower", 0.1f,
                      &DiscoPower::LaunchDiscoPartyBaby);
}

ENGINE_REGISTER_CLASS(DiscoPower);

}  // namespace Quovar
