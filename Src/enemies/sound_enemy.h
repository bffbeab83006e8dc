// SoundEnemy: footstep sounds fired by the walking clips of a robot's animator (it sits on the same
// object). Louder the nearer the robot is to the Player object; silent from 100 units on; only the
// nearest walking robots are heard (SoundManager::AdmitFootstep).
#pragma once

#include "core/game_clips.h"
#include "engine/object/behaviour.h"

namespace Quovar {

class SoundEnemy : public engine::Behaviour {
    ENGINE_CLASS(SoundEnemy, engine::Behaviour)

    // "Footstep_Wood" 1..4 at volume (100 - d) / 100 / 3.
    void SoundFootstep();
    // "Footstep_Spider" 1..4 at volume (100 - d) / 100 / 10.
    void SoundFootstepSpider();

    static void Describe(engine::ClassBuilder<SoundEnemy>& c) {
        c.Operation("SoundFootstep", &SoundEnemy::SoundFootstep);
        c.Operation("SoundFootstepSpider", &SoundEnemy::SoundFootstepSpider);
    }

private:
    void Footstep(GameClip clip, float divisor);
};

}  // namespace Quovar
