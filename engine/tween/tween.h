// Tweens: a value moving from where it is to an end value over a duration, eased, optionally delayed
// and looped. The world's TweenManager advances every live tween once per frame, after navigation
// agents and before animators. Builders are in namespace engine::Tweens; each returns a Tween handle
// whose settings chain:
//
//   // Jump the character to the step in 2 s with 1 arc of height 4, then wake the step's robots.
//   engine::Tweens::Jump(character->transform(), step->transform()->position(), 4.0f, 1, 2.0f)
//       .OnComplete([step = engine::Ref<Step>(this)] {
//           if (step) step->WakeEnemies();
//       });
//
//   // Pulse a robot: to 1.3 and back, 8 yoyo loops of 0.25 s (2 s in all, ending as it began).
//   engine::Tweens::Scale(robot->transform(), 1.3f, 0.25f).SetLoops(8, engine::LoopType::Yoyo);
//
//   engine::Tweens::Kill(robot->transform());  // every tween of that transform, without completing
//
// Rules game code relies on:
// - Game time (paused by a time scale of 0) unless SetUpdate(true) asks for real time.
// - A tween made before the frame's tween pass (in Update, a routine, a named call) takes its first
//   step in that pass; one made during the pass (in a tween callback) in the next frame's.
// - Start values are read when the tween starts: at its first step once its delay is over.
// - Every builder takes a target; when the target is destroyed its tweens end quietly, without
//   callbacks. Destroying a scene object destroys its Transform, so its transform tweens end too.
// - Chain settings right after building, before the tween's first step. A handle is weak: calls on a
//   handle whose tween has ended (or an empty one) do nothing.
// - Loops: 1 by default; -1 is endless. Restart plays start -> end each loop; Yoyo plays start -> end
//   then end -> start, each traversal counting as one loop (time runs backwards, so the ease mirrors).
// - Callbacks: OnStepComplete after each loop, OnComplete once at the natural end or when killed with
//   complete = true, OnUpdate after every step. Callbacks may build and kill tweens.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/math/vector.h"
#include "engine/object/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// A weak handle on one tween of the current world. Copyable; two handles are equal when they name the
// same tween. Default-constructed handles name none.
class Tween {
public:
    Tween() = default;

    // True until the tween ends (naturally, killed, or its target destroyed).
    bool IsActive() const;

    Tween& SetEase(Ease ease);
    // `loops` traversals (-1: endless; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds (of the tween's clock) before it starts; start values are read when it is over.
    Tween& SetDelay(float seconds);
    // true: real time, running while the time scale is 0; false (the default): game time.
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Ends the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);

    uint64_t id() const { return id_; }
    bool operator==(const Tween& o) const { return id_ == o.id_; }

private:
    friend class TweenManager;
    Tween(uint64_t id, uint32_t slot) : id_(id), slot_(slot) {}
    uint64_t id_ = 0;  // unique in the process; 0 names no tween
    uint32_t slot_ = 0;
};

namespace Tweens {

// Durations are seconds of the tween's clock (a negative one counts as 0: the tween ends at its first
// step). Positions are engine units, angles degrees. `snapping` rounds intermediate values to whole
// units; the end value itself is always reached exactly. A null transform logs an error and returns
// an empty handle.

// One axis of the world position (MoveX...) or of the local position (LocalMoveX...).
Tween MoveX(Transform* target, float endX, float durationSeconds, bool snapping = false);
Tween MoveY(Transform* target, float endY, float durationSeconds, bool snapping = false);
Tween MoveZ(Transform* target, float endZ, float durationSeconds, bool snapping = false);
Tween LocalMoveX(Transform* target, float endX, float durationSeconds, bool snapping = false);
Tween LocalMoveY(Transform* target, float endY, float durationSeconds, bool snapping = false);
Tween LocalMoveZ(Transform* target, float endZ, float durationSeconds, bool snapping = false);
Tween Move(Transform* target, Vector3 endPosition, float durationSeconds, bool snapping = false);
Tween LocalMove(Transform* target, Vector3 endLocalPosition, float durationSeconds, bool snapping = false);

// Travels to `endPosition` while making `numJumps` parabolic arcs (each rising with OutQuad and falling
// with InQuad) of height `jumpPower` above the straight line from start to end. The tween's ease maps
// time to travel, so with Linear the arcs are evenly spaced. Ends exactly at `endPosition`.
Tween Jump(Transform* target, Vector3 endPosition, float jumpPower, int numJumps, float durationSeconds,
           bool snapping = false);
Tween LocalJump(Transform* target, Vector3 endLocalPosition, float jumpPower, int numJumps,
                float durationSeconds, bool snapping = false);

// Local scale.
Tween Scale(Transform* target, Vector3 endScale, float durationSeconds);
Tween Scale(Transform* target, float endUniformScale, float durationSeconds);

// To Euler angles (degrees, applied Z, X, then Y), the short way round; ends with exactly these angles.
Tween Rotate(Transform* target, Vector3 endEulerDegrees, float durationSeconds);
Tween LocalRotate(Transform* target, Vector3 endEulerDegrees, float durationSeconds);

// Oscillates the local scale around its start value, first towards start + `punch`, decaying to
// rest on the start value. `vibrato`: swings per second; `elasticity` 0..1: how far each backswing
// goes beyond the start value (0: never).
Tween PunchScale(Transform* target, Vector3 punch, float durationSeconds, int vibrato = 10,
                 float elasticity = 1);

// Shakes the local rotation around its start value by up to `strength` degrees per axis, `vibrato`
// shakes per second, ending on the start rotation. `randomness` 0..180: how much each shake's size
// varies (drawn from engine::Random when the tween starts, so a seeded run repeats); `fadeOut`
// shrinks the shakes towards the end.
Tween ShakeRotation(Transform* target, float durationSeconds, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform* target, float durationSeconds, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// Any value reached through a getter and a setter (an image's fill amount, a colour...). `target` is
// the object the value belongs to: the tween ends with it, and Kill(target) finds it. With a null
// target the tween lives until it ends or is killed by handle.
Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float durationSeconds);
Tween To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         Vector3 endValue, float durationSeconds);
Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
         float durationSeconds);
// A member of `target` (a float, Vector3 or Color), e.g. To(image, &Image::fillAmount, 1, 0.5f): the
// same tween without a getter and a setter that hold a raw pointer to the target.
template <class T, class V>
Tween To(T* target, V T::*member, std::type_identity_t<V> endValue, float durationSeconds) {
    Ref<T> ref(target);
    return To(target, std::function<V()>([ref, member] { return ref ? ref.get()->*member : V{}; }),
              std::function<void(V)>([ref, member](V v) {
                  if (T* t = ref.get()) t->*member = v;
              }),
              endValue, durationSeconds);
}

// Runs `callback` after `delaySeconds` (game time unless SetUpdate(true)) unless `target` died first.
Tween DelayedCall(Object* target, float delaySeconds, std::function<void()> callback);

// Ends one tween (see Tween::Kill).
void Kill(Tween tween, bool complete = false);
// Ends every tween whose target is `target` (exactly that object: the tweens of a transform are not
// the tweens of its scene object). With `complete` each jumps to its end value and runs OnComplete.
// Returns how many ended. Cost: one pass over the live tweens.
int Kill(const Object* target, bool complete = false);
template <class T>
int Kill(const Ref<T>& target, bool complete = false) {
    return Kill(static_cast<const Object*>(target.get()), complete);
}
bool IsActive(Tween tween);
// True when a live tween has this target. Cost: one pass over the live tweens.
bool IsTweening(const Object* target);

}  // namespace Tweens
}  // namespace engine
