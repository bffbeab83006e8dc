// Game: the phase of play. Holds the state, announces every change, shows exactly one of the four main
// screens, rebuilds the level's map on every entry into Home, reports level start and end, plays the
// win and lose sounds and records each level's end in the progress store (LevelProgress). Reached
// through the registry slot GAME.
#pragma once

#include "core/a_menu.h"
#include "core/qv_behaviour.h"
#include "engine/object/event.h"

namespace Quovar {

class Map;

class Game : public QVBehaviour {
    ENGINE_CLASS(Game, QVBehaviour)

    enum class States : int { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

    // Number of boss-forecast marks; the boss cadence compares the count of normal wins with it.
    static inline int STEP_BEFORE_BOSS = 7;

    engine::Event<States> onStateChange;
    engine::Ref<AMenu> menuHome;
    engine::Ref<AMenu> menuGame;
    engine::Ref<AMenu> menuLose;
    engine::Ref<AMenu> menuWin;
    engine::Ref<Map> map;  // written by Reset only

    States state() const { return _state; }
    // The stars the last won level earned (0 when it was skipped, or no map was played).
    int wonStars() const { return _wonStars; }
    // A new value fires onStateChange (listeners already read it) and then applies its effects.
    void SetState(States value);

    // Act on the registered GAME: Playing -> Win / Lose; otherwise nothing.
    void Win();
    void Lose();
    // Destroys the current map, cancels Game's own routines, tweens and named calls (a pending Win), and
    // builds the map the level catalogue chooses, as a child of Game.
    void Reset();
    void HideAllMenus();
    bool AbNewPower() const { return true; }

    // First enable, before the first frame: enter Home (builds the first map, shows the home screen).
    void Start() override;

    // True when the registered GAME is in Playing.
    static bool IsPlaying();

    static void Describe(engine::ClassBuilder<Game>& c);
    static const char* StateName(States s);

private:
    States _state = States::None;
    int _wonStars = 0;
};

}  // namespace Quovar
