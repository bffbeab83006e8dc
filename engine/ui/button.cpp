/*
 * Works out a button's tint from its interactable flag and the UI system's live press state, then
 * pushes it to a graphic on request.
 */
#include "engine/ui/button.h"

#include "engine/object/game_object.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace engine {

ENGINE_REGISTER_CLASS(Button);

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

bool Button::isPressed() const {
    // Without a world or a UI system the button counts as not pressed.
    World* w = World::Current();
    UISystem* ui = w ? w->FindSystem<UISystem>() : nullptr;
    return ui && ui->IsPressed(this);
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Button::ApplyTint() const {
    if (Graphic* g = graphic()) g->SetTint(currentTint());
}

}  // namespace engine
