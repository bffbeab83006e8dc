// The number buttons Five (orbital strike) and Eight (portal).
#include "core/step.h"
#include "enemies/enemy.h"
#include "engine/platform/log.h"
#include "player/button_action.h"
#include "player/player.h"
#include "powers/orbital_power.h"
#include "powers/portal_power.h"

namespace Quovar {

namespace {
// The power's behaviour on a freshly created power object, or null (no map, no template, or a template
// without that behaviour: said once in the log, since the press then does nothing).
template <class Power>
Power* CreatePower(Player& player, engine::GameObject* pref, engine::Vector3 at, const char* field) {
    engine::GameObject* object = player.CreateObject(pref, at);
    if (!object) {
        if (!pref)
            engine::Log::Error(std::string("[PLAYER] ") + field +
                               " is not set on the Player: the button does nothing");
        return nullptr;
    }
    Power* power = object->GetComponent<Power>();
    if (!power)
        engine::Log::Error(std::string("[PLAYER] ") + field + " (" + pref->name() + ") has no " +
                           Power::StaticClass().name() + ": the button does nothing");
    return power;
}
}  // namespace

void ButtonAction::FiveButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep) return;
    auto* power = CreatePower<OrbitalPower>(player, player.prefOrbitalPower.get(),
                                            target->transform()->position(), "prefOrbitalPower");
    if (!power) return;
    power->LaunchOrbitalPower(target);
    Complete();
}

void ButtonAction::EightButton(Player& player) {
    Enemy* target = player.target();
    if (!target || !target->hisStep) return;
    auto* power = CreatePower<PortalPower>(player, player.prefPortalPower.get(),
                                           target->transform()->position() + engine::Vector3::up() * 0.1f,
                                           "prefPortalPower");
    if (!power) return;
    power->launchPortal(target);
    Complete();
}

}  // namespace Quovar
