// Graphic: what a UI object draws (Image in image.h, Text in text.h). Its colour is multiplied by the tint of
// the button that targets it. A graphic with raycastTarget takes touches: the topmost one under a finger
// decides what is pressed (the button on it or on an ancestor), or blocks the touch when there is none (an
// overlay). A disabled graphic is neither drawn nor hit.
#pragma once

#include "engine/object/behaviour.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
    ENGINE_CLASS(Graphic, Behaviour)

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The button tint applied on top of color (white unless a button targets this graphic).
    Color tint() const { return tint_; }
    Color drawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }
    void SetTint(Color c) { tint_ = c; }  // for Button

    static void Describe(ClassBuilder<Graphic>& c) {
        c.Field("color", &Graphic::color);
        c.Field("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    Graphic() = default;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
