#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace engine {

// Engine classes that templates may name. Registered from here, not from static initialisers, so a
// static link keeps them.
void RegisterEngineClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassInfo::Register(Object::StaticClass());
    ClassInfo::Register(GameObject::StaticClass());
    ClassInfo::Register(Component::StaticClass());
    ClassInfo::Register(Transform::StaticClass());
    ClassInfo::Register(Behaviour::StaticClass());
}

}  // namespace engine
