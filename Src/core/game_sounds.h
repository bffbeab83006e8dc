// The game's common calls into the service layer: effects by clip name with volume, a pitch drawn
// from [0.8, 1.2], key "" and a 0.03 s throttle, and haptic impacts with the same throttle. Each does
// nothing when the scene has no service layer (small test scenes).
#pragma once

#include "core/game_clips.h"

namespace engine {
class Object;
}

namespace Quovar::GameSounds {

// A family plays one member drawn at random ("Punch" 1..3).
void Play(GameClip clip, float volume = 1);
// At a chosen pitch instead of a drawn one.
void Play(GameClip clip, float volume, float pitch);
// Looped, restarting from its beginning at each request that passes the throttle.
void PlayLoop(GameClip clip, float volume, float pitch);
void Pause(GameClip clip);

// A loop that belongs to the objects playing it: `owner` plays the loop (as PlayLoop) and holds it
// until it lets go, in its OnDestroy at the latest. One channel serves every holder (two robots on
// rockets share "Flyloop"), so the loop pauses only when the last holder lets go.
void HoldLoop(GameClip clip, const engine::Object& owner, float volume, float pitch);
// Lets go of a loop `owner` holds (nothing when it holds none); may be called from its OnDestroy.
void ReleaseLoop(GameClip clip, const engine::Object& owner);
// Whether `owner` holds the loop.
bool HoldsLoop(GameClip clip, const engine::Object& owner);

void HeavyImpact();
void SoftImpact();

}  // namespace Quovar::GameSounds
