// BlackHole: what an exploding robot leaves behind (the Three button). For 3 s of game time it pulls
// the robots of the current step within reach towards itself; then its body (first child) vanishes in
// a burst and, 0.5 s later, everything it caught is blown outward, whatever its step, with a second
// burst; the object then removes itself.
#pragma once

#include <vector>

#include "core/qv_behaviour.h"

namespace Quovar {

class Enemy;

class BlackHole : public QVBehaviour {
    ENGINE_CLASS(BlackHole, QVBehaviour)

    engine::Ref<engine::GameObject> _prefFx;  // the burst, created at the end of the pull and at the blast
    float _radius = 0;                        // reach of the query and of the blast, engine units
    float _force = 0;                         // explosion impulse at the centre

    // Pull strength, scaled by each frame's duration so the whole pull adds the same whatever the rate.
    static constexpr float kPullForce = 500;
    static constexpr float kPullSeconds = 3;
    static constexpr float kBlastDelaySeconds = 0.5f;
    static constexpr float kBlastUpwards = 1;

    // Every robot within _radius, whatever its step or side, once per collider.
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;
    // The pull, one pass per frame, then Explode.
    engine::Routine Attraction();
    // Ends the pull (first burst, body removed) and schedules the blast.
    void Explode(std::vector<engine::Ref<Enemy>> allEnemies);

    void Start() override;

    static void Describe(engine::ClassBuilder<BlackHole>& c);

private:
    void Blast(const std::vector<engine::Ref<Enemy>>& allEnemies);
    void CreateBurst();
};

}  // namespace Quovar
