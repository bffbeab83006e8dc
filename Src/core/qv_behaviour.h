// QVBehaviour: the base of every game behaviour. Its creation step (Awake) fills the service registry,
// six class-wide slots through which any behaviour reaches the scene's single Game, DataManager,
// ResourcesManager, Player and Cam, and the service layer's QVManager. Derived classes with their own
// Awake call QVBehaviour::Awake() first; those with their own OnApplicationQuit or OnDestroy call the
// base too, so isQuitting and OnDestroyNotQuitting keep working.
#pragma once

#include <functional>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace Quovar {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace GameUtils {
class QVManager;
}

class QVBehaviour : public engine::Behaviour {
    ENGINE_CLASS(QVBehaviour, engine::Behaviour)

    // The registry. A slot holding a destroyed object counts as empty.
    static engine::Ref<Game> GAME;
    static engine::Ref<DataManager> DATAMANAGER;
    static engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static engine::Ref<GameUtils::QVManager> QVMANAGER;
    static engine::Ref<Player> PLAYER;
    static engine::Ref<Cam> CAM;

    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    GameUtils::QVManager* qvManager() const;
    Player* player() const;
    Cam* cam() const;

    // True when GAME, DATAMANAGER, RESOURCESMANAGER, PLAYER and CAM all hold live objects.
    static bool IsInit();

    bool isQuitting = false;

    // Runs `lambda` once after `delay` seconds of game time (real time with unscaleTIme), never inside
    // this call; owned by this behaviour, so it is dropped with its destruction or deactivation.
    engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
    // The same routine, not started, for callers that start it themselves.
    static engine::Routine _InvokeCallback(float delay, std::function<void()> lambda,
                                           bool unscaleTIme = false);

    // Screen size in pixels over the reference size 1248 x 2688.
    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // The desktop has no on-screen keyboard: OpenKeyboard stores the action and opens nothing.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text = "");
    std::function<void(const std::string&)> _keyboardAction;

    virtual void OnDestroyNotQuitting() {}

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Fills the empty slots from the active scene's roots in order (inactive objects included).
    static void FillRegistry();
    static void ResetRegistry();
};

}  // namespace Quovar
