// The game's common calls into the service layer: effects by clip name with volume, a pitch drawn
// from [0.8, 1.2], key "" and a 0.03 s throttle, and haptic impacts with the same throttle. Each does
// nothing when the scene has no service layer (small test scenes).
#pragma once

#include <string>

namespace Quovar::GameSounds {

void Play(const std::string& song, float volume = 1);
// Looped, restarting from its beginning at each request that passes the throttle.
void PlayLoop(const std::string& song, float volume, float pitch);
void Pause(const std::string& song);
// `base` followed by a whole number drawn from `first` to `last`, both included ("Punch" 1..3).
std::string Variant(const std::string& base, int first, int last);

void HeavyImpact();
void SoftImpact();

}  // namespace Quovar::GameSounds
