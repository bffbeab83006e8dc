/*
 * Keeps the registry slots and the helpers tied to a behaviour's life. Each Awake calls
 * FillRegistry, so the first behaviour created already looks up the objects the others need, and a
 * slot whose object was destroyed can be filled again by a later Awake. Once OnApplicationQuit has
 * set isQuitting on an object, its OnDestroy no longer calls OnDestroyNotQuitting.
 */
#include "core/qv_behaviour.h"

#include "core/cam.h"
#include "core/data_manager.h"
#include "core/game.h"
#include "core/resources_manager.h"
#include "engine/input/screen.h"
#include "engine/object/scene.h"
#include "engine/world/instantiate.h"
#include "player/player.h"
#include "services/qv_manager.h"

namespace Quovar {

engine::Ref<Game> QVBehaviour::GAME;
engine::Ref<DataManager> QVBehaviour::DATAMANAGER;
engine::Ref<ResourcesManager> QVBehaviour::RESOURCESMANAGER;
engine::Ref<GameUtils::QVManager> QVBehaviour::QVMANAGER;
engine::Ref<Player> QVBehaviour::PLAYER;
engine::Ref<Cam> QVBehaviour::CAM;

namespace {
// Only the initialiser matters: it registers ResetRegistry as the program starts, and the constant
// is never read.
[[maybe_unused]] const bool registryReset = engine::OnResetClassState(&QVBehaviour::ResetRegistry);

template <class T>
void FillSlot(engine::Ref<T>& slot, engine::GameObject* root) {
    // A live entry is kept, so the first match in root order wins and a duplicate cannot replace
    // it.
    if (!slot) slot = root->GetComponentInChildren<T>(true);
}
}  // namespace

void QVBehaviour::ResetRegistry() {
    GAME = nullptr;
    DATAMANAGER = nullptr;
    RESOURCESMANAGER = nullptr;
    QVMANAGER = nullptr;
    PLAYER = nullptr;
    CAM = nullptr;
}

Game* QVBehaviour::game() const {
    return GAME.get();
}
DataManager* QVBehaviour::dataManager() const {
    return DATAMANAGER.get();
}
ResourcesManager* QVBehaviour::resourcesManager() const {
    return RESOURCESMANAGER.get();
}
GameUtils::QVManager* QVBehaviour::qvManager() const {
    return QVMANAGER.get();
}
Player* QVBehaviour::player() const {
    return PLAYER.get();
}
Cam* QVBehaviour::cam() const {
    return CAM.get();
}

// QVMANAGER is not required: in a scene without a service layer, FillRegistry would otherwise
// search the roots again at every Awake.
bool QVBehaviour::IsInit() {
    return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM;
}

void QVBehaviour::FillRegistry() {
    // Set before the early return, so this slot follows the current instance even when the other
    // five are full.
    QVMANAGER = GameUtils::QVManager::instance;
    if (IsInit()) return;
    engine::Scene* scene = engine::ActiveScene();
    if (!scene) return;
    for (engine::Transform* root : scene->roots()) {
        engine::GameObject* go = root->gameObject();
        FillSlot(GAME, go);
        FillSlot(DATAMANAGER, go);
        FillSlot(RESOURCESMANAGER, go);
        FillSlot(PLAYER, go);
        FillSlot(CAM, go);
        if (IsInit()) return;
    }
}

void QVBehaviour::Awake() {
    FillRegistry();
}

void QVBehaviour::OnApplicationQuit() {
    isQuitting = true;
}

void QVBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

// Parameters are taken by value because the coroutine outlives the call; a reference could dangle
// by the time the wait ends.
engine::Routine QVBehaviour::_InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    if (unscaleTIme)
        co_await engine::WaitForSecondsRealtime{delay};
    else
        co_await engine::WaitForSeconds{delay};
    if (lambda) lambda();
}

engine::RoutineHandle QVBehaviour::InvokeCallback(float delay, std::function<void()> lambda,
                                                  bool unscaleTIme) {
    return StartCoroutine(_InvokeCallback(delay, std::move(lambda), unscaleTIme));
}

float QVBehaviour::ScreenScaleW() const {
    // A screen 624 pixels wide gives 0.5.
    return float(engine::Screen::width()) / 1248.0f;
}
float QVBehaviour::ScreenScaleH() const {
    return float(engine::Screen::height()) / 2688.0f;
}

void QVBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string&) {
    _keyboardAction = std::move(action);
}

ENGINE_REGISTER_CLASS(QVBehaviour);

}  // namespace Quovar
