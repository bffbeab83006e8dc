// What the power buttons Five to Nine share: the target must be a robot of the fight; the power object
// is created from one of the Player's templates at the target's feet (lifted along world up by `lift`),
// its launch operation receives the target, and the press completes (the press animation plays).
#pragma once

#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "player/button_action.h"
#include "player/player.h"

namespace Quovar {

// The new power object's `power` behaviour, or null (no map, no template, or a template without that
// behaviour: the log says which field of the Player is wrong, since the press then does nothing).
engine::Component* CreatePowerObject(Player& player, engine::GameObject* pref, engine::Vector3 at,
                                     const char* field, const engine::ClassInfo& power);

template <class Power>
void LaunchPowerButton(Player& player, const engine::Ref<engine::GameObject>& pref, const char* field,
                       float lift, void (Power::*launch)(Enemy*)) {
    Enemy* target = ButtonAction::NumberTarget(player);
    if (!target) return;
    const engine::Vector3 at = target->transform()->position() + engine::Vector3::up() * lift;
    auto* power = static_cast<Power*>(CreatePowerObject(player, pref.get(), at, field, Power::StaticClass()));
    if (!power) return;
    (power->*launch)(target);
    ButtonAction::Complete();
}

}  // namespace Quovar
