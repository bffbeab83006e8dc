// AnimatorController: a state machine read from a JSON file under Src/Resources/Controllers/ and
// shared by every Animator that names it. Immutable once loaded.
//
// Format ("Controllers/Robot.json"):
//   {
//     "parameters": [ {"name": "Walk", "type": "bool", "default": false},
//                     {"name": "Attack", "type": "trigger"} ],
//     "defaultState": "Idle",                      // optional: the first state otherwise
//     "states": [
//       { "name": "Attack", "clip": "Punch", "length": 0.9, "loop": false, "speed": 1,
//         "events": [ {"time": 0.45, "operation": "Damage"} ],          // seconds into the clip
//         "pose": [ {"bone": "ArmR", "rotate": [-90, 0, 0], "curve": "punch",
//                    "start": 0.2, "peak": 0.45, "end": 0.9} ] } ],
//     "transitions": [
//       {"from": "Any", "to": "Attack", "trigger": "Attack", "exceptFrom": ["Off"]},
//       {"from": "Idle", "to": "Walk", "bool": "Walk", "value": true},
//       {"from": "Attack", "to": "Idle", "exitTime": 1, "blend": 0.15} ]
//   }
//
// A transition fires when all of its conditions hold: its trigger is set, its bool has the value
// (default true), the state has played at least exitTime (normalised: 1 = one clip length). It needs
// at least one condition. Transitions from "Any" are tried first, then the current state's, in file
// order; "Any" never re-enters the current state unless "toSelf" is true. "blend" (seconds, default
// 0.1) fades the pose from the old state into the new one.
//
// Pose tracks move named bones (child objects, found by name anywhere below the animator's object, or
// by a path "Body/Head") relative to the rest pose captured when the animator starts. Exactly one of
//   "rotate": [x, y, z]  degrees added to the rest rotation (applied after it, in the bone's frame)
//   "move":   [x, y, z]  local units added to the rest position
//   "scale":  [x, y, z]  fraction added to the rest scale (0.1 = 10% larger)
// is scaled by a weight over clip time, given by either
//   "wave": "sine" | "triangle" | "bounce", "period" seconds (default the clip length), "phase"
//           (0..1 of a period): sine and triangle swing -1..1; bounce rises 0..1 twice a cycle;
//   "curve": "punch" (0 at start, 1 at peak, 0 at end: a blow or a press), "ramp" (0 at start up to
//           1 at end, then held: a fall), "hold" (1 throughout), or "keys": [[time, weight], ...].
// Tracks on the same bone add up. A bone keeps its rest pose in states that do not move it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/math/vector.h"

namespace engine {

struct AnimatorParameter {
    enum class Type { Bool, Trigger };
    std::string name;
    Type type = Type::Bool;
    bool defaultValue = false;
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string operation;
};

struct PoseTrack {
    enum class Channel { Rotate, Move, Scale };
    enum class Curve { Sine, Triangle, Bounce, Punch, Ramp, Hold, Keys };
    int bone = 0;  // index into AnimatorController::bones
    Channel channel = Channel::Rotate;
    Vector3 amount;
    Curve curve = Curve::Hold;
    float period = 1, phase = 0;         // waves
    float start = 0, peak = 0, end = 0;  // punch, ramp
    std::vector<Vector2> keys;           // (time, weight), by time

    // The weight at `clipTime` seconds.
    float Weight(float clipTime) const;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 1;  // seconds, > 0
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // by time
    std::vector<PoseTrack> pose;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: any state
    int to = 0;
    int trigger = -1;  // parameter index or -1
    int boolParam = -1;
    bool boolValue = true;
    float exitTime = -1;  // normalised; < 0: none
    float blend = 0.1f;   // seconds
    bool toSelf = false;
    std::vector<int> exceptFrom;
};

class AnimatorController {
public:
    std::string path;  // as loaded, e.g. "Controllers/Robot"
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> bones;  // every bone a track names, once
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

// Builds a controller from its JSON. Null when it cannot be used at all (no states, not an object);
// smaller faults (an unknown state in one transition, a bad track) drop that item. Every problem is
// one line in `problems`.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& json, const std::string& path,
                                                                  std::vector<std::string>& problems);

// The controller at `path` (content root relative, without ".json"), parsed once and cached. Null, with
// an error line naming the file, when it is missing or unusable; problems are logged once.
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path);

}  // namespace engine
