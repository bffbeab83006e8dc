// Enemy: a walking robot with a TV-screen head. Its state decides its side (foe, ally, neither), its
// speed, its face and colour, and whether it holds its step open. Hostile robots chase the player's
// character and their blow loses the level; allies strike the robots of their step (then the boss);
// neutral ones roam. Buttons and powers change a robot only through the operations below.
//
// The robot's object carries a NavMeshAgent, an Animator (parameters "Walk", "Attack", "Off", "Swap";
// the attack clip fires Damage), a Rigidbody (kinematic, gravity on) and a renderer below it whose
// materials include a copy of screenMatBase.
//
// Files: enemy.cpp (creation and states), enemy_motion.cpp (per-frame behaviour, attack, damage,
// destruction), enemy_forced.cpp (physics hand-over, punch, rockets, explosion), enemy_swap.cpp
// (swap, wake-up, switch-off, disco face).
#pragma once

#include <functional>
#include <vector>

#include "core/qv_behaviour.h"

namespace engine {
class Material;
class NavMeshAgent;
class Rigidbody;
class Animator;
}  // namespace engine

namespace Quovar {

class Step;

class Enemy : public QVBehaviour {
    ENGINE_CLASS(Enemy, QVBehaviour)

    engine::Ref<engine::Transform> facePos;       // anchor of the face objects
    engine::Ref<engine::Material> screenMatBase;  // the shared screen material
    int hp = 1;                                   // hit points against allies' blows
    engine::Ref<engine::GameObject> fxPuff;       // puff effect template (destruction during play)
    bool isAlly = false;                          // on a template: a stray robot
    bool isSono = false;                          // a sound-system robot (only the Sound button stops it)
    bool dangerBase = false;                      // starts in the danger state
    engine::Ref<engine::GameObject> afroHairCut;  // hair piece of the disco face (inactive child)
    engine::Ref<Step> hisStep;                    // none for a stray robot
    bool isEnemy = false;                         // hostile: holds its step open
    bool canSwap = true;
    // Set once a power has begun to take the robot to its end by a movement of its own: the portal's
    // sink or flight, the tornado's swallowing, the explosion into a black hole. Such a robot is no
    // longer a target for another power.
    bool isSwallowed = false;

    // The smallest a robot gets on any axis, whatever shrinks it and in whatever order (Minus presses,
    // the tornado): below it the robot would turn inside out.
    static constexpr float kMinScale = 0.01f;

    float _range = 4;        // attack reach, engine units (strictly closer attacks)
    float _walkRadius = 10;  // half-width of the roaming square around the creation point
    engine::Ref<engine::GameObject> _rocketPrefab;
    std::vector<engine::Ref<engine::Transform>> _rocketSpot;
    engine::Ref<engine::GameObject> _rocketFx;
    engine::Ref<engine::GameObject> _hitFx;
    engine::Ref<engine::GameObject> _prefBlackHole;
    engine::Ref<engine::Transform> _spotBlackHole;

    // Development keys J (rockets), H (punch), G (explosion) act on every robot while this is set
    // (the program's --dev-keys).
    static inline bool devKeys = false;

    // ---- states ----
    void StateEnemy();
    void StateAlly();
    void StateNeutral();
    void StateStun();
    void StateDanger();
    void StateDisco();
    // Final: face removed, screen black, collapses under physics, behaviour switched off.
    void StateOff();
    // Applies one row of the state table: the face (and its sound 0.3 s later), the sides, "Walk",
    // activation while playing, roaming, the speeds; then checks the step and keeps its list of foes.
    void NewState(int ID, float animatorSpeed, float speed, bool enemy, bool walk, bool activation,
                  bool roaming, bool ally);
    void ChangeFace(int ID);
    // Swap: a random state among the first five, 0.5 s later (does nothing once canSwap is false).
    void RandomChange();
    // Wakes a stray robot as an ally of the map's current step.
    void StartAlly();
    void DiscoTv();
    // From now on the robot pursues its targets; it walks towards the player's character.
    void Activation();

    // ---- movement, attack, damage ----
    void Targeting(engine::Transform* target);
    void Attack();
    // The blow, fired by the attack clip: a hostile attacker loses the level; an ally hurts its
    // target robot (or the boss).
    void Damage();
    // Walks to a random point of the square around the creation point (when not hostile and the
    // agent is on), and calls itself again 3 to 5 s later.
    void Roaming();
    // Adds to the agent's and the animation's speeds, keeping them at least 0.25 and 0.15.
    void ChangeSpeed(float speedModifier, float animSpeedModifier);
    // Sets the robot's local scale, each axis kept at kMinScale or above.
    void SetScale(engine::Vector3 scale);
    // Puts each axis of the local scale back up to kMinScale (after a tween's step).
    void KeepScaleAboveFloor();
    void DestroyEnemy();

    // ---- forced motion ----
    // on: agent and controller off, body under physics. off: back to walking (kinematic).
    void EnableRb(bool on);
    // on: frozen in place for a scripted movement (agent, controller, gravity off; kinematic).
    void DisableAll(bool on);
    void Repulse(engine::Vector3 hitPos);
    void RocketPower();
    // The rocket flight: rolls about its forward axis (dir -1 or 1; 0 counts as -1) while climbing
    // along its up direction at 20 units per second for `time` seconds; then the explosion and
    // `onComplete`. Not started: the caller owns it.
    engine::Routine Rocket(int dir, float time, std::function<void()> onComplete);
    void Explode();

    engine::Rigidbody* rb() const;
    // The name of the last state operation applied ("StateEnemy", "StateOff"...), for dumps and tests.
    const std::string& lastState() const { return _lastState; }

    // Read-only views for dumps and tests.
    engine::NavMeshAgent* agent() const;
    engine::Animator* animator() const;
    engine::Material* screenMat() const;
    engine::GameObject* actualFace() const;
    engine::Transform* target() const;
    float baseSpeed() const { return _baseSpeed; }
    engine::Vector3 startPos() const { return _startPos; }
    bool activated() const { return _activated; }
    bool isAttacking() const { return _isAttacking; }
    bool stopped() const { return _stop; }
    float delayEnableRb() const { return _delayEnableRb; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Describe(engine::ClassBuilder<Enemy>& c);
    static void ResetClassState() { devKeys = false; }

protected:
    engine::Ref<engine::Material> _screenMat;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _actualFace;
    engine::Vector3 _startPos;
    float _baseSpeed = 0;
    engine::Ref<engine::Transform> _target;
    bool _stop = false;
    bool _activated = false;
    bool _isAttacking = false;
    float _delayEnableRb = 0;
    // Came to rest after being thrown (a punch, a blast): until it finds a way back to its target,
    // the time it has had none.
    bool _thrown = false;
    float _strandedFor = 0;
    std::string _lastState;

private:
    void AllyStep();
    // A thrown robot that landed where no way leads back to its target (the next island) is counted
    // out, as a fall off the arena is: otherwise its step could never end.
    bool CountOutIfStranded();
    void DevKeys();
    void RestRule();
};

}  // namespace Quovar
