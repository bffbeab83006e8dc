/*
 * Creates a power's object and finds its behaviour for the button code, which stops the press on
 * null.
 */
#include "powers/launch_power.h"

#include "engine/base/log.h"

namespace Quovar {

engine::Component* CreatePowerObject(Player& player, engine::GameObject* pref, engine::Vector3 at,
                                     const char* field, const engine::ClassInfo& power) {
    engine::GameObject* object = player.CreateObject(pref, at);
    if (!object) {
        // Only a missing template is logged here; when one is set but no object came back, the
        // null is returned silently.
        if (!pref)
            engine::Log::Error(std::string("[PLAYER] ") + field +
                               " is not set on the Player: the button does nothing");
        return nullptr;
    }
    engine::Component* behaviour = object->GetComponent(power);
    if (!behaviour)
        engine::Log::Error(std::string("[PLAYER] ") + field + " (" + pref->name() + ") has no " +
                           power.name() + ": the button does nothing");
    return behaviour;
}

}  // namespace Quovar
