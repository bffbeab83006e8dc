// The bounds content keeps to: a value outside is a content error where it is read (in play as in
// `zapper --check-content`) instead of an overflow or a level that never ends. Level recipes
// (tools/mapgen) keep to the same bounds, so a map they make is never refused.
#pragma once

namespace Quovar::ContentLimits {

inline constexpr int kMaxHitPoints = 1000000;  // Enemy.hp, Boss.hp (at least 1)
inline constexpr int kMaxCharges = 999;        // Map.powerLimit (at least 0), shown as "3/3"
inline constexpr int kMaxJumpArcs = 100;       // Step.jumpNb (at least 1)
inline constexpr int kMaxHitStopFrames = 60;   // JuiceSettings.hitStopFrames (at least 0)
// Robots placed in one step (a spawner's newcomers not counted) and steps of one map: a map this size
// still plays at full speed and its islands fit one navigation tile.
inline constexpr int kMaxRobotsPerStep = 20;
inline constexpr int kMaxStepsPerMap = 20;

}  // namespace Quovar::ContentLimits
