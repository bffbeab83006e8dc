#include "engine/object/component.h"

#include "engine/object/game_object.h"

namespace engine {

Component::~Component() {
    // Keep the owner's name for the message of a later dead-handle dereference.
    if (gameObject_) name_ = gameObject_->name();
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : name_;
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

bool Component::IsDestroyPending() const {
    return destroyPending_ || (gameObject_ && gameObject_->IsDestroyPending());
}

}  // namespace engine
