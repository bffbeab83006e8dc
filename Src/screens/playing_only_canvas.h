// PlayingOnlyCanvas: a screen canvas drawn and touchable only while a level is played (the remote's
// on-screen pad). Under the home, win and lose screens it would show through their backdrops and sit
// beside or under their controls, so it follows the game state: enabled in Playing, disabled otherwise.
#pragma once

#include "core/qv_behaviour.h"

namespace engine {
class Canvas;
}

namespace Quovar {

class PlayingOnlyCanvas : public QVBehaviour {
    ENGINE_CLASS(PlayingOnlyCanvas, QVBehaviour)

    // The canvas on this object, hidden at once on a character created outside play (a skin change
    // on the home screen) and then kept in step with every state change.
    void Awake() override;
    void Start() override;

private:
    void Apply();
};

}  // namespace Quovar
