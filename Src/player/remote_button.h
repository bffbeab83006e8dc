// RemoteButton: an on-screen control standing for one remote button. Its clicks raise
// RemoveEvent.onPressButton with typeButton. The object also carries the UI Button.
#pragma once

#include "core/qv_behaviour.h"
#include "player/type_remote_button.h"

namespace Quovar {

class RemoteButton : public QVBehaviour {
    ENGINE_CLASS(RemoteButton, QVBehaviour)

    TypeRemoteButton typeButton = TypeRemoteButton::None;
    // A locked button looks dimmed but stays pressable (a locked press still gives its haptic).
    engine::Color unlockedColor = engine::Color::white();
    engine::Color lockedColor{0.45f, 0.45f, 0.5f, 0.55f};

    void Start() override;
    void Update() override;  // follows the player's unlocked set
    void Press();            // what a click does
    bool looksUnlocked() const { return _shownUnlocked == 1; }

    static void Describe(engine::ClassBuilder<RemoteButton>& c) {
        c.Field("typeButton", &RemoteButton::typeButton);
        c.Field("unlockedColor", &RemoteButton::unlockedColor);
        c.Field("lockedColor", &RemoteButton::lockedColor);
    }

private:
    int _shownUnlocked = -1;  // -1: not styled yet
};

}  // namespace Quovar
