/*
 * Enables the object's canvas only in the Playing state, re-evaluated at creation, at start and on
 * state changes.
 */
#include "screens/playing_only_canvas.h"

#include "core/game.h"
#include "engine/base/log.h"
#include "engine/ui/canvas.h"

namespace Quovar {

void PlayingOnlyCanvas::Awake() {
    QVBehaviour::Awake();
    if (!GetComponent<engine::Canvas>())
        engine::Log::Error("[UI] " + name() + " has a PlayingOnlyCanvas but no Canvas");
    Apply();
}

void PlayingOnlyCanvas::Start() {
    if (Game* g = GAME.get()) g->onStateChange.Subscribe(this, [this](Game::States) { Apply(); });
    // Catches a state change that came after Awake but before the subscription above.
    Apply();
}

void PlayingOnlyCanvas::Apply() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    Game* g = GAME.get();
    // A missing Game counts as not playing.
    if (canvas) canvas->SetEnabled(g && g->state() == Game::States::Playing);
}

ENGINE_REGISTER_CLASS(PlayingOnlyCanvas);

}  // namespace Quovar
