/*
 * Runs the phases of play through SetState, which stores the new state, traces it, tells the
 * listeners and only then carries out that state's effects. Start enters Home, where Reset
 * replaces the map; Win and Lose act only from Playing. Managers and menus are tested before use,
 * so a small scene without them still changes state. On a win, the map's outcome goes through
 * LevelProgress, which returns the stars kept in _wonStars.
 */
#include "core/game.h"

#include <optional>

#include "core/data_manager.h"
#include "core/game_clips.h"
#include "core/level_progress.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "engine/platform/trace.h"
#include "engine/tween/tween.h"
#include "engine/world/instantiate.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"

namespace Quovar {

void Game::Describe(engine::ClassBuilder<Game>& c) {
    c.Field("menuHome", &Game::menuHome);
    c.Field("menuGame", &Game::menuGame);
    c.Field("menuLose", &Game::menuLose);
    c.Field("menuWin", &Game::menuWin);
    c.Operation("Win", &Game::Win);
    c.Operation("Lose", &Game::Lose);
    c.Operation("Reset", &Game::Reset);
}

bool Game::IsPlaying() {
    return GAME && GAME->state() == States::Playing;
}

const char* Game::StateName(States s) {
    switch (s) {
        case States::None:
            return "None";
        case States::Home:
            return "Home";
        case States::Playing:
            return "Playing";
        case States::Lose:
            return "Lose";
        case States::Win:
            return "Win";
    }
    return "None";
}

void Game::Start() {
    SetState(States::Home);
}

namespace {
GameUtils::SoundManager* Sounds() {
    auto* qv = QVBehaviour::QVMANAGER.get();
    return qv ? qv->soundManager() : nullptr;
}
}  // namespace

void Game::SetState(States value) {
    // Setting the current state again is silent: Home while in Home neither fires the event nor
    // rebuilds the map, which takes a direct call to Reset.
    if (value == _state) return;
    _state = value;
    engine::Trace::Record("state", {{"state", StateName(value)}});
    onStateChange.Invoke(value);
    switch (value) {
        case States::Home:
            HideAllMenus();
            if (menuHome) menuHome->Display();
            // The listeners have already run by now, so during their call map still referred to
            // the previous level's map, or to nothing on the first entry.
            Reset();
            break;
        case States::Playing:
            if (QVMANAGER && DATAMANAGER) QVMANAGER->OnGameStarted(DATAMANAGER->GetLevel());
            HideAllMenus();
            if (menuGame) menuGame->Display();
            break;
        case States::Lose:
            if (QVMANAGER) QVMANAGER->OnGameFinished(false, 0);
            if (DATAMANAGER) LevelProgress::Record(*DATAMANAGER, LevelProgress::LevelEnd::Lost, nullptr);
            HideAllMenus();
            if (auto* s = Sounds()) {
                s->PauseEffect(ClipName(GameClip::RythmDrums));
                s->PlayEffect(ClipName(GameClip::Lose), 1, "", 0.03f);
            }
            if (menuLose) menuLose->Display();
            break;
        case States::Win:
            if (RESOURCESMANAGER) {
                RESOURCESMANAGER->mapLast = nullptr;
                RESOURCESMANAGER->mapLastBoss = nullptr;
            }
            if (QVMANAGER) QVMANAGER->OnGameFinished(true, 0);
            // Cleared first, so that a win without a progress store does not keep the stars of an
            // earlier level.
            _wonStars = 0;
            if (DATAMANAGER) {
                std::optional<LevelOutcome> outcome;
                // The won map can still be read here because it is destroyed only by Reset, which
                // SetState runs on entering Home. With no map, Record receives a null outcome.
                if (map) outcome = LevelStars::Outcome(*map);
                _wonStars = LevelProgress::Record(*DATAMANAGER, LevelProgress::LevelEnd::Won,
                                                  outcome ? &*outcome : nullptr);
            }
            if (auto* s = Sounds()) s->PlayEffect(ClipName(GameClip::Win), 1, "", 0.03f);
            HideAllMenus();
            if (menuWin) menuWin->Display();
            break;
        default:
            break;
    }
}

void Game::Win() {
    // The first result stands: once Win has left Playing, a Lose arriving later in the same frame
    // fails this test, and the reverse holds too.
    if (IsPlaying()) GAME->SetState(States::Win);
}

void Game::Lose() {
    if (IsPlaying()) GAME->SetState(States::Lose);
}

void Game::HideAllMenus() {
    if (menuHome) menuHome->Hide();
    if (menuGame) menuGame->Hide();
    if (menuLose) menuLose->Hide();
    if (menuWin) menuWin->Hide();
}

void Game::Reset() {
    if (map) engine::Destroy(map->gameObject());
    engine::Tweens::Kill(this, false);
    StopAllCoroutines();
    // A win or loss called by name belongs to the level being left (the boss's Win, 3 s after its
    // death): landing in the next level it would win that one with no press.
    CancelInvoke();
    Map* templ = RESOURCESMANAGER ? RESOURCESMANAGER->GetMap() : nullptr;
    if (!templ) {
        // By this point the old map has been given up for destruction, so the reference is cleared
        // as well. The state and the visible menu stay as they are.
        engine::Log::Error("[GAME] no map template for the level to play; the level cannot be built");
        map = nullptr;
        return;
    }
    map = engine::Instantiate(templ, transform());
}

ENGINE_REGISTER_CLASS(Game);

}  // namespace Quovar
