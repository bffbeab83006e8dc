/*
 * Stops play from placing a second copy of a class the game keeps single. A rule registered during
 * static initialisation walks the template's components and asks SingleInstanceClassOf about each;
 * the first match becomes the reason for refusal, naming the class and the object that carries it.
 */
#include "core/held_once.h"

#include <string>

#include "core/cam.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/resources_manager.h"
#include "engine/object/game_object.h"
#include "engine/world/instantiate.h"
#include "player/player.h"
#include "services/qv_manager.h"

namespace Quovar {
namespace {

// The main scene is built as a scene, never instantiated: any copy placed at run time is a second one.
std::string WhyNotPlaced(const engine::GameObject& original) {
    for (engine::Component* c : original.GetComponentsInChildren<engine::Component>(true))
        if (const engine::ClassInfo* held = SingleInstanceClassOf(c->GetClass()))
            return "it carries a " + held->name() + " (on " + c->gameObject()->name() +
                   "), which the game holds once, in Scenes/Main; run `zapper --check-content`";
    return "";
}

[[maybe_unused]] const bool kRule = engine::AddPlacementRule(&WhyNotPlaced);

}  // namespace

const std::vector<const engine::ClassInfo*>& SingleInstanceClasses() {
    // Built on the first call, so the list is ready whatever order the static initialisers run in.
    static const std::vector<const engine::ClassInfo*> classes = {
        &Game::StaticClass(),   &DataManager::StaticClass(), &ResourcesManager::StaticClass(),
        &Player::StaticClass(), &Cam::StaticClass(),         &GameUtils::QVManager::StaticClass()};
    return classes;
}

const engine::ClassInfo* SingleInstanceClassOf(const engine::ClassInfo& type) {
    // A type derived from Player yields Player's own entry, so the refusal names the listed class.
    for (const engine::ClassInfo* c : SingleInstanceClasses())
        if (type.IsA(*c)) return c;
    return nullptr;
}

}  // namespace Quovar
