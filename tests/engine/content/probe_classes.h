// Components whose fields cover every field kind a template can set.
#pragma once

#include <string>
#include <vector>

#include "engine/content/texture.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace content_test {

// A plain enum: a field holds exactly one of these values, so the tests expect both 7 and
// "Calm|Angry" to be refused.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
// Values are single bits so they can be combined. The one-byte underlying type gives the tests a
// number, 300, that is too wide for the enum itself.
enum class Keys : unsigned char { None = 0, Off = 1, Swap = 2, Power = 4 };

}  // namespace content_test

// Stands outside content_test because a specialization must be declared in a namespace that
// encloses engine's template. It also has to come before Probe describes its Mood field.
template <>
struct engine::EnumNames<content_test::Mood> {
    // Kept in step with the enum by hand. Error texts list the names in this order, and the tests
    // compare against it.
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> names = {
            {"Calm", 0}, {"Angry", 1}, {"Sleepy", 2}};
        return names;
    }
    static constexpr bool flags = false;
};

// The known bits add up to 1 + 2 + 4 = 7, so the integer 8 has a bit with no name and is refused.
template <>
struct engine::EnumNames<content_test::Keys> {
    static const std::vector<std::pair<std::string, long long>>& Get() {
        static const std::vector<std::pair<std::string, long long>> names = {
            {"None", 0}, {"Off", 1}, {"Swap", 2}, {"Power", 4}};
        return names;
    }
    static constexpr bool flags = true;
};

namespace content_test {

// A plain struct, not a component: Probe holds it both singly and in a list, so errors inside it
// get paths such as route[1].laps.
struct Waypoint {
    engine::Vector3 offset;
    float wait = 0;
    engine::Ref<engine::GameObject> marker;
    int laps = 1;
    // Errors list fields in this order, and a test expects "offset, wait, marker" in a row, so add
    // new fields after those.
    static void DescribeStruct(std::vector<engine::FieldInfo>& f) {
        engine::StructField(f, "offset", &Waypoint::offset);
        engine::StructField(f, "wait", &Waypoint::wait);
        engine::StructField(f, "marker", &Waypoint::marker);
        engine::StructField(f, "laps", &Waypoint::laps).Range(0, 5);
    }
};

class Target : public engine::Behaviour {
    ENGINE_CLASS(Target, engine::Behaviour)
    int hits = 0;
    static void Describe(engine::ClassBuilder<Target>& c) { c.Field("hits", &Target::hits); }
};

// The defaults of `count`, `speed` and `lives` are not zero, so a test can tell a field left alone
// from one that was zeroed.
class Probe : public engine::Behaviour {
    ENGINE_CLASS(Probe, engine::Behaviour)
    bool flag = false;
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    engine::Vector2 size;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    Mood mood = Mood::Calm;
    Keys keys = Keys::None;
    std::vector<int> numbers;
    Waypoint waypoint;
    std::vector<Waypoint> route;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Target> target;
    std::vector<engine::Ref<Target>> targets;
    // The same type as `other`; the JSON form decides what it points to. The error tests give this
    // one an {"asset": path} and `other` a {"ref": path}.
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<Target> prefabTarget;
    engine::Ref<engine::Sprite> icon;
    int lives = 3;  // bounded: 1..9

    // A field missing here is unknown to templates. An error test expects the list to begin
    // "enabled, flag, count, speed", so these first three must keep their order.
    static void Describe(engine::ClassBuilder<Probe>& c) {
        c.Field("flag", &Probe::flag);
        c.Field("count", &Probe::count);
        c.Field("speed", &Probe::speed);
        c.Field("label", &Probe::label);
        c.Field("size", &Probe::size);
        c.Field("offset", &Probe::offset);
        c.Field("turn", &Probe::turn);
        c.Field("tint", &Probe::tint);
        c.Field("mood", &Probe::mood);
        c.Field("keys", &Probe::keys);
        c.Field("numbers", &Probe::numbers);
        c.Field("waypoint", &Probe::waypoint);
        c.Field("route", &Probe::route);
        c.Field("other", &Probe::other);
        c.Field("anchor", &Probe::anchor);
        c.Field("target", &Probe::target);
        c.Field("targets", &Probe::targets);
        c.Field("prefab", &Probe::prefab);
        c.Field("prefabTarget", &Probe::prefabTarget);
        c.Field("icon", &Probe::icon);
        // Both ends are allowed: 1 and 9 load, 0 and 10 are errors.
        c.Field("lives", &Probe::lives).Range(1, 9);
    }
};

// Records what its Awake could see: the object its field points at, and whether it was asleep.
class Finder : public engine::Behaviour {
    ENGINE_CLASS(Finder, engine::Behaviour)
    engine::Ref<engine::GameObject> hidden;
    engine::Ref<Target> hiddenTarget;
    static void Describe(engine::ClassBuilder<Finder>& c) {
        c.Field("hidden", &Finder::hidden);
        c.Field("hiddenTarget", &Finder::hiddenTarget);
    }
    // Results for a test to read. They are left out of Describe, so content cannot set them.
    bool sawHidden = false;
    bool hiddenWasAsleep = false;
    void Awake() override;
};

// Awake order across roots.
std::vector<std::string>& AwakeLog();
// Each Awake appends the object's name to the shared log, so the order of names there is the order
// of the calls. Nothing here empties the log.
class Waker : public engine::Behaviour {
    ENGINE_CLASS(Waker, engine::Behaviour)
    void Awake() override { AwakeLog().push_back(name()); }
};

}  // namespace content_test
