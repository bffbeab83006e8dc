// The builders of engine::Tweens: one driver per kind of value.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/quaternion.h"
#include "engine/object/transform.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"

namespace engine {
namespace {

using detail::TweenDriver;

// Written so that progress 0 gives `a` and progress 1 gives `b` bit for bit.
float Lerp(float a, float b, float e) {
    // The shorter a + (b - a) * e can miss b: with a = 1e8 and b = 1, b - a rounds to -1e8 and the
    // sum is 0. Progress outside 0..1 is not clamped, which lets overshooting eases pass the ends.
    return a * (1 - e) + b * e;
}
Vector3 Lerp(Vector3 a, Vector3 b, float e) {
    return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}
Color Lerp(Color a, Color b, float e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

// Snapping rounds what lies between the ends; the ends themselves are kept exact.
float Snap(float v, bool snapping, float e) {
    // Exact comparison works because EaseValue returns exactly 0 and 1 at the ends. From 0 to 2.5,
    // progress 0.5 gives 1.25, snapped to 1, while progress 1 leaves 2.5 alone.
    return snapping && e != 0 && e != 1 ? std::round(v) : v;
}
Vector3 Snap(Vector3 v, bool snapping, float e) {
    return {Snap(v.x, snapping, e), Snap(v.y, snapping, e), Snap(v.z, snapping, e)};
}

// Returns a reference into the caller's vector, so it serves for reading and assigning. An index
// other than 0 or 1 means z.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

enum class Space { World, Local };

// A local rotation kept so that putting it back is exact: through the Euler setter when the angles
// read back reproduce it (angles set by game code stay as set), otherwise as the quaternion.
struct SavedLocalRotation {
    Quaternion rotation;
    Vector3 euler;
    bool viaEuler = false;

    // Must run before Restore, which otherwise writes a default rotation.
    void Save(const Transform* t) {
        rotation = t->localRotation();
        euler = t->localEulerAngles();
        // The angles may stand in for the rotation only if rebuilding it from them compares equal;
        // otherwise restoring them would leave the transform slightly turned.
        viaEuler = Quaternion::Euler(euler) == rotation;
    }
    void Restore(Transform* t) const {
        if (viaEuler) {
            t->SetLocalEulerAngles(euler);
        } else {
            t->SetLocalRotation(rotation);
        }
    }
};

// An unchecked cast. It holds because the drivers that use it are built for OnTransform, which
// takes a Transform and refuses null.
Transform* AsTransform(Object* target) {
    return static_cast<Transform*>(target);
}
Vector3 ReadPosition(const Transform* t, Space s) {
    return s == Space::Local ? t->localPosition() : t->position();
}
void WritePosition(Transform* t, Space s, Vector3 p) {
    if (s == Space::Local) {
        t->SetLocalPosition(p);
    } else {
        t->SetPosition(p);
    }
}

// Drives one coordinate and leaves the other two to whoever else moves them.
class AxisMoveDriver final : public TweenDriver {
public:
    AxisMoveDriver(Space space, int axis, float end, bool snapping)
        : space_(space), axis_(axis), end_(end), snapping_(snapping) {}
    void Capture(Object* target) override {
        Vector3 p = ReadPosition(AsTransform(target), space_);
        start_ = Axis(p, axis_);
    }
    void Apply(Object* target, float e) override {
        Transform* t = AsTransform(target);
        // Read afresh at each step, so a MoveX and a MoveY on the same transform combine instead
        // of one undoing the other.
        Vector3 p = ReadPosition(t, space_);
        Axis(p, axis_) = Snap(Lerp(start_, end_, e), snapping_, e);
        WritePosition(t, space_, p);
    }

private:
    Space space_;
    int axis_;
    float start_ = 0, end_;
    bool snapping_;
};

// Writes all three coordinates from the captured start, so a change made to the position between
// steps is overwritten, unlike with AxisMoveDriver.
class MoveDriver final : public TweenDriver {
public:
    MoveDriver(Space space, Vector3 end, bool snapping) : space_(space), end_(end), snapping_(snapping) {}
    void Capture(Object* target) override { start_ = ReadPosition(AsTransform(target), space_); }
    void Apply(Object* target, float e) override {
        WritePosition(AsTransform(target), space_, Snap(Lerp(start_, end_, e), snapping_, e));
    }

private:
    Space space_;
    Vector3 start_, end_;
    bool snapping_;
};

class JumpDriver final : public TweenDriver {
public:
    // A negative count becomes 0, which leaves phase at 0 and the path a straight line.
    JumpDriver(Space space, Vector3 end, float power, int jumps, bool snapping)
        : space_(space), end_(end), power_(power), jumps_(std::max(0, jumps)), snapping_(snapping) {}
    void Capture(Object* target) override { start_ = ReadPosition(AsTransform(target), space_); }
    void Apply(Object* target, float e) override {
        Vector3 p = Lerp(start_, end_, e);
        // Each arc is 4u(1 - u) over its share u of the travel: OutQuad up to the top, InQuad down.
        float phase = Mathf::Clamp01(e) * float(jumps_);
        // With 2 jumps of power 4, progress 0.25 gives phase 0.5, u = 0.5 and an arc of 4 * 4 *
        // 0.5 * 0.5 = 4, the full height. At progress 1 phase is the whole number 2, so u is 0 and
        // the end position stays exact. The clamp above keeps the arc at 0 while an ease
        // overshoots; the straight line still goes on past the end.
        float u = phase - std::floor(phase);
        p.y += power_ * 4 * u * (1 - u);
        // Snapping comes after the arc is added, so intermediate heights are rounded too.
        WritePosition(AsTransform(target), space_, Snap(p, snapping_, e));
    }

private:
    Space space_;
    Vector3 start_, end_;
    float power_;
    int jumps_;
    bool snapping_;
};

class ScaleDriver final : public TweenDriver {
public:
    explicit ScaleDriver(Vector3 end) : end_(end) {}
    void Capture(Object* target) override { start_ = AsTransform(target)->localScale(); }
    // Overshoot carries through: from 1 to 2, OutBack peaks near 2.1 before it settles.
    void Apply(Object* target, float e) override {
        AsTransform(target)->SetLocalScale(Lerp(start_, end_, e));
    }

private:
    Vector3 start_, end_;
};

// Blends between two quaternions but finishes through the Euler setter. Progress at or beyond
// either end is held there, so an overshooting ease does not turn the transform past its end
// angles.
class RotateDriver final : public TweenDriver {
public:
    RotateDriver(Space space, Vector3 endEuler)
        : space_(space), endEuler_(endEuler), end_(Quaternion::Euler(endEuler)) {}
    void Capture(Object* target) override {
        Transform* t = AsTransform(target);
        saved_.Save(t);
        // The start is read in the same space that Apply writes; mixing the two would make a
        // parented transform jump on its first step.
        start_ = space_ == Space::Local ? t->localRotation() : t->rotation();
    }
    void Apply(Object* target, float e) override {
        Transform* t = AsTransform(target);
        if (e >= 1) {
            // Through the Euler setter, so the angles read back exactly as asked.
            if (space_ == Space::Local) {
                t->SetLocalEulerAngles(endEuler_);
            } else {
                t->SetEulerAngles(endEuler_);
            }
            return;
        }
        // Puts the captured local rotation back with its angles where possible, which matters when
        // a Yoyo tween returns to its start.
        if (e <= 0 && space_ == Space::Local) {
            saved_.Restore(t);
            return;
        }
        // In world space the captured rotation is written as it is, so Slerp's rounding does not
        // touch the start.
        Quaternion q = e <= 0 ? start_ : Quaternion::Slerp(start_, end_, e);
        if (space_ == Space::Local) {
            t->SetLocalRotation(q);
        } else {
            t->SetRotation(q);
        }
    }

private:
    Space space_;
    Vector3 endEuler_;
    Quaternion start_, end_;
    SavedLocalRotation saved_;
};

class PunchScaleDriver final : public TweenDriver {
public:
    // The number of half-waves is vibrato times duration, rounded and at least 1: 10 per second
    // over 0.25 s gives 2.5, rounded to 3. It must be whole, since the sine returns to 0 at
    // progress 1 only then.
    PunchScaleDriver(Vector3 punch, float duration, int vibrato, float elasticity)
        : punch_(punch),
          halfWaves_(std::max(1.0f, std::round(float(std::max(0, vibrato)) * duration))),
          elasticity_(Mathf::Clamp01(elasticity)) {}
    void Capture(Object* target) override { start_ = AsTransform(target)->localScale(); }
    void Apply(Object* target, float e) override {
        Transform* t = AsTransform(target);
        // Writes the start scale itself at the ends, because the sine of a rounded multiple of pi
        // is not quite 0. Overshooting progress also rests here.
        if (e <= 0 || e >= 1) {
            t->SetLocalScale(start_);
            return;
        }
        // A sine of whole half-waves under a linear decay: it leaves and comes back to rest at 0.
        float wave = std::sin(Mathf::PI * halfWaves_ * e);
        // Negative half-waves are the backswings. Elasticity 0 flattens them, so the scale waits
        // at its start value until the next forward swing.
        if (wave < 0) wave *= elasticity_;
        // With 2 half-waves, progress 0.25 gives a wave of 1 and a decay of 0.75: start plus 0.75
        // punch. At 0.75 the wave is -1, elasticity 0.5 halves it and the decay is 0.25: start
        // minus 0.125 punch.
        t->SetLocalScale(start_ + punch_ * (wave * (1 - e)));
    }

private:
    Vector3 punch_, start_;
    float halfWaves_;
    float elasticity_;
};

// Capture lays out a list of angle offsets, zero at both ends, and Apply walks along it in
// straight segments. The tween's ease sets the pace of that walk, while the fade is already part
// of the offsets.
class ShakeRotationDriver final : public TweenDriver {
public:
    // The count is vibrato times duration, at least 2: 10 per second for 0.5 s gives 5 shakes, for
    // 0.1 s it gives 2 instead of 1. Randomness is scaled from 0..180 to 0..1.
    ShakeRotationDriver(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut)
        : strength_(strength),
          shakes_(std::max(2, int(std::lround(float(std::max(0, vibrato)) * duration)))),
          randomness_(Mathf::Clamp(randomness, 0, 180) / 180.0f),
          fadeOut_(fadeOut) {}
    void Capture(Object* target) override {
        start_.Save(AsTransform(target));
        // The shakes are drawn once, at the start: a looping shake repeats the same pattern.
        keys_.assign(1, Vector3::zero());
        // Picks a first direction per axis. A braced list is evaluated left to right, so x, y and
        // z take their draws in a fixed order; a seeded run repeats only while this order and the
        // one in the loop below stay the same.
        Vector3 sign{Random::Range(0, 2) ? 1.0f : -1.0f, Random::Range(0, 2) ? 1.0f : -1.0f,
                     Random::Range(0, 2) ? 1.0f : -1.0f};
        for (int i = 0; i < shakes_; ++i) {
            // With 5 shakes the factors are 1, 0.8, 0.6, 0.4 and 0.2.
            float fade = fadeOut_ ? 1 - float(i) / float(shakes_) : 1;
            Vector3 k;
            for (int a = 0; a < 3; ++a) {
                // The default randomness of 90 is stored as 0.5, so a draw of 0.4 gives 1 - 0.5 *
                // 0.4 = 0.8 of the strength.
                float size = 1 - randomness_ * Random::value();
                Axis(k, a) = Axis(sign, a) * size * fade * strength_[a];
                // Flipping the sign sends the next shake to the other side, so successive offsets
                // swing across the start rotation.
                Axis(sign, a) = -Axis(sign, a);
            }
            keys_.push_back(k);
        }
        // The closing zero leads the last shake back to the start rotation, so the exact restore
        // at progress 1 shows no jump.
        keys_.push_back(Vector3::zero());
    }
    void Apply(Object* target, float e) override {
        Transform* t = AsTransform(target);
        if (e <= 0 || e >= 1) {
            start_.Restore(t);
            return;
        }
        // 5 shakes make 7 keys and 6 segments: progress 0.25 gives position 1.5, halfway between
        // keys 1 and 2.
        float pos = e * float(keys_.size() - 1);
        // The cap guarantees that keys_[i + 1] exists whatever the product rounds to.
        size_t i = std::min(keys_.size() - 2, size_t(pos));
        Vector3 offset = Lerp(keys_[i], keys_[i + 1], pos - float(i));
        // Built from the captured rotation, not the current one, so offsets do not pile up from
        // step to step. Other changes to the local rotation are overwritten meanwhile.
        t->SetLocalRotation(start_.rotation * Quaternion::Euler(offset));
    }

private:
    Vector3 strength_;
    int shakes_;
    float randomness_;
    bool fadeOut_;
    SavedLocalRotation start_;
    std::vector<Vector3> keys_;
};

// Ignores the object it is handed and reaches the value through the two functions, which is why it
// also works for a tween without a target.
template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Capture(Object*) override {
        if (getter_) start_ = getter_();
    }
    void Apply(Object*, float e) override {
        if (setter_) setter_(Lerp(start_, end_, e));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{}, end_;
};

// Logs under the builder's name and returns null when no world is current. Unlike the handle
// calls, which look the manager up with FindSystem and accept its absence, this uses GetSystem,
// since the first tween needs a manager.
TweenManager* Manager(const char* what) {
    World* w = World::Current();
    if (!w) Log::Error(std::string("[TWEEN] ") + what + ": no world is running; no tween made");
    return w ? &w->GetSystem<TweenManager>() : nullptr;
}

// Refuses a null target before the manager sees it, because the transform drivers dereference
// their target without a check. On a refusal the unique_ptr frees the driver.
Tween OnTransform(const char* what, Transform* target, std::unique_ptr<TweenDriver> driver, float duration) {
    if (!target) {
        Log::Error(std::string("[TWEEN] ") + what + ": the target transform is missing; no tween made");
        return {};
    }
    TweenManager* m = Manager(what);
    return m ? m->Add(target, std::move(driver), duration) : Tween{};
}

// Both functions are required, but a null target is passed on: such a tween is tied to no object's
// lifetime.
template <class T>
Tween ToValue(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
              float duration) {
    if (!getter || !setter) {
        Log::Error("[TWEEN] To: a getter and a setter are needed; no tween made");
        return {};
    }
    TweenManager* m = Manager("To");
    return m ? m->Add(target, std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end),
                      duration)
             : Tween{};
}

}  // namespace

namespace Tweens {

// In the axis builders 0, 1 and 2 select x, y and z as in Axis.
Tween MoveX(Transform* t, float end, float d, bool snap) {
    return OnTransform("MoveX", t, std::make_unique<AxisMoveDriver>(Space::World, 0, end, snap), d);
}
Tween MoveY(Transform* t, float end, float d, bool snap) {
    return OnTransform("MoveY", t, std::make_unique<AxisMoveDriver>(Space::World, 1, end, snap), d);
}
Tween MoveZ(Transform* t, float end, float d, bool snap) {
    return OnTransform("MoveZ", t, std::make_unique<AxisMoveDriver>(Space::World, 2, end, snap), d);
}
Tween LocalMoveX(Transform* t, float end, float d, bool snap) {
    return OnTransform("LocalMoveX", t, std::make_unique<AxisMoveDriver>(Space::Local, 0, end, snap), d);
}
Tween LocalMoveY(Transform* t, float end, float d, bool snap) {
    return OnTransform("LocalMoveY", t, std::make_unique<AxisMoveDriver>(Space::Local, 1, end, snap), d);
}
Tween LocalMoveZ(Transform* t, float end, float d, bool snap) {
    return OnTransform("LocalMoveZ", t, std::make_unique<AxisMoveDriver>(Space::Local, 2, end, snap), d);
}
Tween Move(Transform* t, Vector3 end, float d, bool snap) {
    return OnTransform("Move", t, std::make_unique<MoveDriver>(Space::World, end, snap), d);
}
Tween LocalMove(Transform* t, Vector3 end, float d, bool snap) {
    return OnTransform("LocalMove", t, std::make_unique<MoveDriver>(Space::Local, end, snap), d);
}

Tween Jump(Transform* t, Vector3 end, float power, int jumps, float d, bool snap) {
    return OnTransform("Jump", t, std::make_unique<JumpDriver>(Space::World, end, power, jumps, snap), d);
}
Tween LocalJump(Transform* t, Vector3 end, float power, int jumps, float d, bool snap) {
    return OnTransform("LocalJump", t, std::make_unique<JumpDriver>(Space::Local, end, power, jumps, snap),
                       d);
}

Tween Scale(Transform* t, Vector3 end, float d) {
    return OnTransform("Scale", t, std::make_unique<ScaleDriver>(end), d);
}
Tween Scale(Transform* t, float end, float d) {
    return Scale(t, Vector3(end, end, end), d);
}

Tween Rotate(Transform* t, Vector3 endEuler, float d) {
    return OnTransform("Rotate", t, std::make_unique<RotateDriver>(Space::World, endEuler), d);
}
Tween LocalRotate(Transform* t, Vector3 endEuler, float d) {
    return OnTransform("LocalRotate", t, std::make_unique<RotateDriver>(Space::Local, endEuler), d);
}

// The duration goes in twice: the driver fixes its number of half-waves from it now, and the
// manager times the tween by it.
Tween PunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return OnTransform("PunchScale", t, std::make_unique<PunchScaleDriver>(punch, d, vibrato, elasticity), d);
}

// As with PunchScale, the driver needs the duration to turn shakes per second into a count.
Tween ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return OnTransform("ShakeRotation", t,
                       std::make_unique<ShakeRotationDriver>(d, strength, vibrato, randomness, fadeOut), d);
}
// One limit for all three axes; their directions and sizes are still drawn separately.
Tween ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(t, d, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

// This and the next two overloads fix T by hand, so one ValueDriver template serves floats,
// vectors and colours through the matching Lerp.
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float d) {
    return ToValue<float>(target, std::move(get), std::move(set), end, d);
}
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
         float d) {
    return ToValue<Vector3>(target, std::move(get), std::move(set), end, d);
}
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
    return ToValue<Color>(target, std::move(get), std::move(set), end, d);
}

Tween DelayedCall(Object* target, float delaySeconds, std::function<void()> callback) {
    TweenManager* m = Manager("DelayedCall");
    if (!m) return {};
    // The wait is the tween's duration, not its delay, and there is no driver to apply. The
    // callback is the completion callback, so killing the call with complete = true runs it early.
    Tween t = m->Add(target, nullptr, delaySeconds);
    // Attaching it after Add is early enough: a new tween takes its first step at the next Update,
    // even when the delay is 0.
    t.OnComplete(std::move(callback));
    return t;
}

}  // namespace Tweens
}  // namespace engine
