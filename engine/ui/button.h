// Button: a control that clicks. A finger pressing it (its target graphic, or any raycast graphic of
// its own subtree, being the topmost under the finger) clicks it when released while still over it.
// A non-interactable button still takes the press (nothing beneath it is pressed) but never clicks.
// The target graphic is tinted normal / pressed (while a finger is down on it and over it) /
// disabled (not interactable).
//
//   auto id = bPlay->onClick.AddListener([this] { Play(); });
//   bPlay->onClick.RemoveAllListeners();
#pragma once

#include <functional>

#include "engine/object/behaviour.h"
#include "engine/object/event.h"
#include "engine/ui/graphic.h"

namespace engine {

class Button final : public Behaviour {
    ENGINE_CLASS(Button, Behaviour)

    // Click listeners, called in the order added; adding or removing during a click takes effect from
    // the next click.
    class ClickEvent {
    public:
        SubscriptionId AddListener(std::function<void()> listener) {
            return event_.Subscribe(std::move(listener));
        }
        // Dropped once `owner` is destroyed.
        SubscriptionId AddListener(const Object* owner, std::function<void()> listener) {
            return event_.Subscribe(owner, std::move(listener));
        }
        void RemoveListener(SubscriptionId id) { event_.Unsubscribe(id); }
        void RemoveAllListeners() { event_.Clear(); }
        size_t listenerCount() const { return event_.size(); }
        void Invoke() { event_.Invoke(); }

    private:
        Event<> event_;
    };

    Ref<Graphic> targetGraphic;  // null: the graphic on the button's own object
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    ClickEvent onClick;

    Graphic* graphic() const;
    // A finger went down on it and is over it now.
    bool isPressed() const;
    Color currentTint() const;
    // Pushes currentTint() to the target graphic (the UI system does it before drawing).
    void ApplyTint() const;

    static void Describe(ClassBuilder<Button>& c) {
        c.Field("targetGraphic", &Button::targetGraphic);
        c.Field("interactable", &Button::interactable);
        c.Field("normalColor", &Button::normalColor);
        c.Field("pressedColor", &Button::pressedColor);
        c.Field("disabledColor", &Button::disabledColor);
    }
};

}  // namespace engine
