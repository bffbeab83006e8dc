// Player: the person playing. Owns the live Character (hands, remote, aim line, camera), turns it when a
// finger drags across the screen, casts the aim ray every frame and keeps the robot under it as its
// target, and turns presses of the remote's buttons into actions on that target.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/qv_behaviour.h"
#include "engine/render/gradient.h"
#include "player/type_remote_button.h"

namespace engine {
class LineRenderer;
class Animator;
class PanGesture;
struct RaycastHit;
}  // namespace engine

namespace Quovar {

class Character;
class ButtonId;
class Enemy;

class Player : public QVBehaviour {
    ENGINE_CLASS(Player, QVBehaviour)

    static constexpr float kRange = 35;  // how far the aim ray reaches

    engine::Gradient aimNull;  // aim line colours while nothing is targeted
    engine::Ref<engine::GameObject> prefCatProjectil;
    engine::Ref<engine::GameObject> prefOrbitalPower;
    engine::Ref<engine::GameObject> prefTornadoPower;
    engine::Ref<engine::GameObject> prefImpalePower;
    engine::Ref<engine::GameObject> prefPortalPower;
    engine::Ref<engine::GameObject> prefDiscoPower;
    engine::Ref<Character> character;

    // For one run (--unlock-all): every button is owned, nothing of it is saved.
    static inline bool unlockAllForRun = false;
    // For one run (the program's --map): exactly these buttons are owned, nothing of it is saved.
    static inline std::optional<TypeRemoteButton> buttonsForRun;

    int powerLimit() const { return _powerLimit; }
    int powerLimitMax() const { return _powerLimitMax; }
    engine::Transform* aimStartPos() const { return _aimStartPos.get(); }
    Enemy* target() const;
    float range() const { return _range; }
    TypeRemoteButton currentButtonUnlock() const { return _currentButtonUnlock; }
    engine::PanGesture* pan() const { return _playerPan.get(); }

    // ---- aiming and targeting ----
    void SetTarget(Enemy* enemy);
    void LoseTarget();
    void TestLoseTarget(Enemy* enemy);
    void SetLineRenderer(engine::Vector3 endPos);
    static float ClampAngle(float angle, float from, float to);
    void InitPan();
    void ChangeSkin(Character* c);
    void ActiveButton(TypeRemoteButton i);
    // The aim ray from the remote, `range` long, against what the aim can hit (the "Default" layer).
    // False when there is no remote to aim with or the ray hits nothing.
    bool CastAim(engine::RaycastHit& hit) const;
    // Casts the aim ray once and updates the target and the aim line (every frame in Update).
    void UpdateTargeting();
    // The drag-to-aim rule for one pan movement (dx right, dy up, screen pixels).
    void ApplyDrag(engine::Vector2 delta);

    // ---- button use and power charges ----
    void UseButton(TypeRemoteButton button);
    bool HaveButton(TypeRemoteButton b) const;
    // What a new player owns (the scene's set, before any save or run option).
    TypeRemoteButton startingButtons() const { return _startingButtons; }
    void AddButton(TypeRemoteButton i);
    void ChangePowerLimit(bool reset, int modifier);
    engine::GameObject* CreateObject(engine::GameObject* pref, engine::Vector3 pos);
    void LaunchBezier(engine::GameObject* moveObj, engine::Vector3 endPos, float sizeY, float time,
                      std::function<void()> onComplete);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::ClassBuilder<Player>& c);
    static void ResetClassState() {
        unlockAllForRun = false;
        buttonsForRun.reset();
    }

private:
    void RereadCharacterParts();
    std::string PowerLimitText() const;  // "charges/max", e.g. 2/3
    // Puts the charges on the live character's remote at once: counter, marker, pressed-in key.
    void ShowPowerLimit();

    int _powerLimit = 0;
    int _powerLimitMax = 0;
    engine::Ref<engine::Transform> _aimStartPos;
    engine::Ref<engine::LineRenderer> _aimLine;
    engine::Ref<Enemy> _target;
    float _range = kRange;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _buttonPowerOff;
    std::shared_ptr<engine::PanGesture> _playerPan;
    std::vector<engine::Ref<ButtonId>> _allButtons;
    TypeRemoteButton _currentButtonUnlock = TypeRemoteButton::Swap | TypeRemoteButton::Power;
    TypeRemoteButton _startingButtons = TypeRemoteButton::None;  // a new player's set, from the scene
    TypeRemoteButton _storedButtonUnlock =
        TypeRemoteButton::None;  // what is saved (differs under --unlock-all)
};

}  // namespace Quovar
