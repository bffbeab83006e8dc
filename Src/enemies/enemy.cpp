// Enemy: creation, the state set, faces and activation.
#include "enemies/enemy.h"
#include "core/content_limits.h"

#include <optional>

#include "core/game.h"
#include "core/game_sounds.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"
#include "powers/black_hole.h"

namespace Quovar {

namespace {
[[maybe_unused]] const bool resetSwitches = engine::OnResetClassState(&Enemy::ResetClassState);

// The sound a state makes 0.3 s after it is applied, by face index; none for the others.
std::optional<GameClip> StateSound(int faceId) {
    // The cases are the ID values the state operations pass to NewState: neutral (2) and stun (3)
    // share a sound, while hostile (0) and disco (5) have none.
    switch (faceId) {
        case 1:
            return GameClip::RobotHappy;
        case 2:
        case 3:
            return GameClip::RobotStun;
        case 4:
            return GameClip::RobotKiller;
        default:
            return std::nullopt;
    }
}
}  // namespace

void Enemy::Describe(engine::ClassBuilder<Enemy>& c) {
    c.Field("facePos", &Enemy::facePos);
    c.Field("screenMatBase", &Enemy::screenMatBase);
    c.Field("hp", &Enemy::hp).Range(1, ContentLimits::kMaxHitPoints);
    c.Field("fxPuff", &Enemy::fxPuff).Required().CarryingInChildren<engine::ParticleSystem>();
    c.Field("isAlly", &Enemy::isAlly);
    c.Field("isSono", &Enemy::isSono);
    c.Field("dangerBase", &Enemy::dangerBase);
    c.Field("afroHairCut", &Enemy::afroHairCut);
    c.Field("_range", &Enemy::_range);
    c.Field("_walkRadius", &Enemy::_walkRadius);
    c.Field("_rocketPrefab", &Enemy::_rocketPrefab).Required();
    c.Field("_rocketSpot", &Enemy::_rocketSpot);
    c.Field("_rocketFx", &Enemy::_rocketFx).Required().CarryingInChildren<engine::ParticleSystem>();
    c.Field("_hitFx", &Enemy::_hitFx).Required().CarryingInChildren<engine::ParticleSystem>();
    c.Field("_prefBlackHole", &Enemy::_prefBlackHole).Required().Carrying<BlackHole>();
    c.Field("_spotBlackHole", &Enemy::_spotBlackHole);
    // The swap reaches the first five by name; the attack clip fires Damage.
    c.Operation("StateEnemy", &Enemy::StateEnemy);
    c.Operation("StateAlly", &Enemy::StateAlly);
    c.Operation("StateNeutral", &Enemy::StateNeutral);
    c.Operation("StateStun", &Enemy::StateStun);
    c.Operation("StateDanger", &Enemy::StateDanger);
    c.Operation("StateDisco", &Enemy::StateDisco);
    c.Operation("StateOff", &Enemy::StateOff);
    c.Operation("RandomChange", &Enemy::RandomChange);
    c.Operation("StartAlly", &Enemy::StartAlly);
    c.Operation("DiscoTv", &Enemy::DiscoTv);
    c.Operation("Activation", &Enemy::Activation);
    c.Operation("Attack", &Enemy::Attack);
    c.Operation("Damage", &Enemy::Damage);
    c.Operation("Roaming", &Enemy::Roaming);
    c.Operation("DestroyEnemy", &Enemy::DestroyEnemy);
    c.Operation("RocketPower", &Enemy::RocketPower);
    c.Operation("Explode", &Enemy::Explode);
}

// Null when the object carries no Rigidbody. Awake looks the components up once, so callers of
// these views check the result, as Spawner does with agent().
engine::Rigidbody* Enemy::rb() const {
    return _rb.get();
}
engine::NavMeshAgent* Enemy::agent() const {
    return _agent.get();
}
engine::Animator* Enemy::animator() const {
    return _animator.get();
}
engine::Material* Enemy::screenMat() const {
    return _screenMat.get();
}
engine::GameObject* Enemy::actualFace() const {
    return _actualFace.get();
}
engine::Transform* Enemy::target() const {
    return _target.get();
}

void Enemy::Awake() {
    QVBehaviour::Awake();
    _agent = GetComponent<engine::NavMeshAgent>();
    _animator = GetComponent<engine::Animator>();
    _rb = GetComponent<engine::Rigidbody>();
    _startPos = transform()->position();
    // Read before any state writes the agent's speed. StateEnemy and StateDanger both work from
    // this value, so going back and forth between them does not add up: 3.5 becomes 7 in danger
    // and 3.5 again afterwards.
    _baseSpeed = _agent ? _agent->speed : 0;

    // The renderer's own copies carry the shared name plus " (Instance)"; tinting the copy changes
    // this robot's screen only. With several matches the last one wins.
    if (screenMatBase)
        if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>()) {
            const std::string wanted = screenMatBase->name() + " (Instance)";
            for (auto& m : renderer->materials())
                if (m && m->name() == wanted) _screenMat = m;
        }

    // At this point isAlly still holds the template's value; NewState overwrites it later.
    // NewState also sets the animator's speed and the screen's colour again, but it does not
    // enable the agent, so waking the robot takes that step as well.
    if (isAlly) {  // a stray robot: frozen, black screen, until the Power button wakes it
        if (_animator) _animator->speed = 0;
        if (_screenMat) _screenMat->SetColor(engine::Color::black());
        if (_agent) _agent->SetEnabled(false);
    }
}

// ---- the state set ---------------------------------------------------------------------------------

void Enemy::StateEnemy() {
    _lastState = "StateEnemy";
    NewState(0, 1, _baseSpeed, true, true, true, false, false);
}

// The walking speed is a fixed 2 here, whatever the template's agent had. No activation is asked
// for: Activation would send the robot towards the player's character.
void Enemy::StateAlly() {
    _lastState = "StateAlly";
    NewState(1, 1.25f, 2, false, true, false, false, true);
}

void Enemy::StateNeutral() {
    _lastState = "StateNeutral";
    NewState(2, 1, 0.5f, false, true, false, true, false);
}

// Speed 0 holds the robot in place with its agent left enabled. It is on neither side, so it no
// longer keeps its step open.
void Enemy::StateStun() {
    _lastState = "StateStun";
    NewState(3, 1, 0, false, false, false, false, false);
}

// Twice the hostile state's speeds, for both the walk and the animation; otherwise the same row
// with another face.
void Enemy::StateDanger() {
    _lastState = "StateDanger";
    NewState(4, 2, 2 * _baseSpeed, true, true, true, false, false);
}

// An ally like StateAlly, but with face 5, a fixed speed of 3 and the animation at double rate.
void Enemy::StateDisco() {
    _lastState = "StateDisco";
    NewState(5, 2, 3, false, true, false, false, true);
}

// The order matters: the sides are set before Roaming and the step's check, which both depend on
// isEnemy, and the step's list is corrected last.
void Enemy::NewState(int ID, float animatorSpeed, float speed, bool enemy, bool walk, bool activation,
                     bool roaming, bool ally) {
    if (const std::optional<GameClip> sound = StateSound(ID))
        InvokeCallback(0.3f, [clip = *sound] { GameSounds::Play(clip); });
    ChangeFace(ID);
    isEnemy = enemy;
    isAlly = ally;
    if (_animator) _animator->SetBool("Walk", walk);
    // While the level is being built the robot only takes its look and side; Step::WakeEnemies
    // calls Activation later, once the character has landed.
    if (activation && Game::IsPlaying()) Activation();
    if (roaming) Roaming();
    if (_animator) _animator->speed = animatorSpeed;
    if (_agent) _agent->speed = speed;

    // A stray robot has no step yet, so its state changes neither end a step nor touch a list.
    Step* step = hisStep.get();
    if (!step) return;
    // The step reads isEnemy of its listed robots, so one that has just stopped being hostile no
    // longer holds it although it is still listed here.
    step->CheckEndStep();
    // Outside play the list stays as Step::Start filled it. An empty list is left empty too, even
    // when this robot has just turned hostile.
    if (!Game::IsPlaying() || step->enemies.empty()) return;
    // The search keeps each robot listed at most once. A robot that turns neutral leaves the list,
    // and one that turns hostile again is appended, provided another robot is still listed.
    auto listed = std::find(step->enemies.begin(), step->enemies.end(), engine::Ref<Enemy>(this));
    if (!isEnemy && listed != step->enemies.end())
        step->enemies.erase(listed);
    else if (isEnemy && listed == step->enemies.end())
        step->enemies.emplace_back(this);
}

void Enemy::ChangeFace(int ID) {
    if (Game::IsPlaying())
        GameSounds::Play(GameClip::TvGreyness);  // faces given while the level is built are silent
    // The old face goes before the checks below, so a missing catalogue or an ID out of range
    // leaves the robot with no face rather than a wrong one.
    if (_actualFace) engine::Destroy(_actualFace.get());
    _actualFace = nullptr;
    ResourcesManager* catalogue = RESOURCESMANAGER.get();
    if (!catalogue) return;
    // Both tables must reach the ID: with six faces but five colours, ID 5 is refused before
    // either is read.
    if (ID < 0 || ID >= int(catalogue->faces.size()) || ID >= int(catalogue->colors.size())) {
        engine::Log::Error("[ENEMY] " + name() +
                           ": the catalogue (ResourcesManager) has no face and colour " + std::to_string(ID) +
                           "; it needs six of each");
        return;
    }
    // Changes this robot's own copy of the material, found in Awake. The colour is applied even
    // when the face object or its anchor is missing and the method stops below.
    if (_screenMat) _screenMat->SetColor(catalogue->colors[size_t(ID)]);
    engine::GameObject* face = catalogue->faces[size_t(ID)].get();
    if (!face || !facePos) return;
    // Made a child of facePos, so the face follows the head; the reference is kept for the next
    // change to destroy.
    _actualFace = engine::Instantiate(face, facePos->position(), facePos->rotation(), facePos.get());
}

// The destination is the character's position at this moment; the agent does not follow later
// moves through this call. Without an agent or a character the robot still counts as activated and
// shows its walk.
void Enemy::Activation() {
    _activated = true;
    if (_agent && PLAYER && PLAYER->character)
        _agent->SetDestination(PLAYER->character->transform()->position());
    if (_animator) _animator->SetBool("Walk", true);
}

ENGINE_REGISTER_CLASS(Enemy);

}  // namespace Quovar
