// DiscoPower: the party the Nine button throws on the targeted robot. Disco music starts and the
// robot's model drops to the floor; 0.15 s later the scenery lights up, the robot gets its disco face
// and afro and hops on the spot eight times over 4 s; then it carries on in the disco state (no longer
// a foe), its model rises back, and the disco object removes itself. It removes itself too when the
// robot is gone, or another power starts to swallow it, before or during the dance.
#pragma once

#include "core/qv_behaviour.h"
#include "engine/tween/tween.h"

namespace Quovar {

class Enemy;

class DiscoPower : public QVBehaviour {
    ENGINE_CLASS(DiscoPower, QVBehaviour)

    engine::Ref<engine::GameObject> _discoDance;  // the scenery, inactive until the dance; a child

    static constexpr float kDropSeconds = 0.1f;
    static constexpr float kDanceDelaySeconds = 0.15f;
    static constexpr float kJumpHeight = 1;
    static constexpr int kJumps = 8;
    static constexpr float kDanceSeconds = 4;
    static constexpr float kRiseSeconds = 0.8f;

    // The music and the model's drop now, the dance 0.15 s of game time later.
    void LaunchDiscoPartyBaby(Enemy* e);

    // While dancing: a robot destroyed mid-hop takes its jump tween with it, and the party with it; one
    // another power starts to swallow ends the party too, its hops stopped.
    void Update() override;

    static void Describe(engine::ClassBuilder<DiscoPower>& c);

private:
    void Dance();
    void EndOfParty();
    // The target is gone, or another power is swallowing it.
    bool TargetTaken() const;

    engine::Ref<Enemy> _target;
    float initPosy = 0;  // local y of the target's model at the launch, restored at the end
    bool _dancing = false;
    engine::Tween _hops;
};

}  // namespace Quovar
