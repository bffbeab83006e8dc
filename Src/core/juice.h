// Juice: light feedback on top of the game's rules, changing none of them. A short shake of the view on
// blasts and boss hits, a hit-stop of a few frames when a robot dies (game time stands still, adverts'
// own pause left alone), and a switch-off sound whose pitch rises over quick successive switch-offs.
// The shake and the hit-stop are on only in a scene holding a JuiceSettings (the main scene).
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar {

class JuiceSettings : public QVBehaviour {
    ENGINE_CLASS(JuiceSettings, QVBehaviour)

    int hitStopFrames = 3;  // frames of standing time when a robot dies; 0: none
    float shakeScale = 1;   // times the shakes' strengths; 0: no shake

    // The settings of the live scene, or null.
    static JuiceSettings* current();

    void Awake() override;
    static void Describe(engine::ClassBuilder<JuiceSettings>& c);
};

}  // namespace Quovar

namespace Quovar::Juice {

constexpr float SHAKE_SECONDS = 0.25f;
constexpr float BLAST_SHAKE_DEGREES = 1.6f;
constexpr float BOSS_HIT_SHAKE_DEGREES = 1.0f;
constexpr float STREAK_SECONDS = 1.2f;  // a switch-off within this of the last one raises the pitch
constexpr float STREAK_PITCH_STEP = 0.08f;
constexpr float STREAK_PITCH_MAX = 1.6f;

// Shakes the player's camera (its local rotation), back to rest after SHAKE_SECONDS.
void Shake(float degrees);
void Blast();
void BossHit();
// Game time stands still for the settings' frames, unless something else (an advert) already holds it.
void HitStop();
// Ends a running hit-stop at once (time scale back to 1). Called before an advert opens, so the advert
// never takes the hit-stop's standing time for the scale to return to.
void EndHitStop();
bool hitStopping();
// The pitch of a switch-off at game time `now`: drawn from [0.8, 1.2] for the first of a streak, then
// rising by a step per quick successor up to STREAK_PITCH_MAX.
float SwitchOffPitch(float now);
// Plays "SwitchOffTv1" at that pitch.
void PlaySwitchOff();

}  // namespace Quovar::Juice
