// RemoteButton: an on-screen control standing for one remote button. Its clicks raise
// RemoveEvent.onPressButton with typeButton. The object also carries the UI Button. A button the player
// does not own is dimmed and wears a lock badge; pressing it shakes it and shows briefly how it unlocks.
#pragma once

#include <string>

#include "core/qv_behaviour.h"
#include "player/type_remote_button.h"

namespace engine {
class Text;
}

namespace Quovar {

class RemoteButton : public QVBehaviour {
    ENGINE_CLASS(RemoteButton, QVBehaviour)

    TypeRemoteButton typeButton = TypeRemoteButton::None;
    // A locked button looks dimmed but stays pressable (a locked press still gives its haptic).
    engine::Color unlockedColor = engine::Color::white();
    engine::Color lockedColor{0.45f, 0.45f, 0.5f, 0.55f};
    engine::Ref<engine::GameObject> iLock;  // the lock badge, shown while not owned
    engine::Ref<engine::Text> tHint;        // the pad's hint line (on its own object, shown briefly)

    static constexpr float HINT_SECONDS = 1.8f;

    void Start() override;
    void Update() override;  // follows the player's unlocked set
    void Press();            // what a click does
    bool looksUnlocked() const { return _shownUnlocked == 1; }

    // How a button not owned gets unlocked, in the chosen language: the level after which the unlock
    // table offers it, or the noisy levels for Sound, which such a level hands out.
    static std::string UnlockHint(TypeRemoteButton button);

    static void Describe(engine::ClassBuilder<RemoteButton>& c);

private:
    void ShowLocked();

    int _shownUnlocked = -1;           // -1: not styled yet
    static inline int _hintShows = 0;  // the pad's hint hides only after the latest press's delay
};

}  // namespace Quovar
