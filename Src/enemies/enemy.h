// Enemy: a walking robot with a TV-screen head. Its state decides its side (foe, ally, neither), its
// speed, its face and colour, and whether it holds its step open. This declares the robot's data; its
// behaviour (states, movement, attacks, forced motion, swap) arrives with the robots.
#pragma once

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
    engine::Ref<engine::GameObject> fxPuff;       // puff effect template
    bool isAlly = false;                          // on a template: a stray robot
    bool isSono = false;                          // a sound-system robot
    bool dangerBase = false;                      // starts in the danger state
    engine::Ref<engine::GameObject> afroHairCut;  // hair piece of the disco face (inactive child)
    engine::Ref<Step> hisStep;
    bool isEnemy = false;
    bool canSwap = true;

    float _range = 4;        // attack reach, engine units
    float _walkRadius = 10;  // half-width of the roaming square
    engine::Ref<engine::GameObject> _rocketPrefab;
    std::vector<engine::Ref<engine::Transform>> _rocketSpot;
    engine::Ref<engine::GameObject> _rocketFx;
    engine::Ref<engine::GameObject> _hitFx;
    engine::Ref<engine::GameObject> _prefBlackHole;
    engine::Ref<engine::Transform> _spotBlackHole;

    engine::Rigidbody* rb() const;
    // The name of the last state operation applied ("StateEnemy", "StateOff"...), for dumps and tests.
    const std::string& lastState() const { return _lastState; }

    static void Describe(engine::ClassBuilder<Enemy>& c);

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
    std::string _lastState;
};

}  // namespace Quovar
