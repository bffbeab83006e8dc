/*
 * Turns controller JSON into the state machine that animators share, and evaluates the weight
 * curves of its pose tracks. LoadAnimatorController maps a content path to a file, logs the
 * problems and keeps the outcome, while ParseAnimatorController does the reading and hands
 * problems back to its caller. Parsing runs parameters, then states, then transitions, because a
 * transition stores indices looked up by name in the first two lists. A faulty item is dropped or
 * falls back to a default, and parsing yields null only when the root is not an object or no state
 * is usable. Indices refer to the lists as kept, so a dropped item leaves no gap.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/paths.h"

namespace engine {

// Linear search, -1 when absent. Callers must test for -1 before storing the result, because -1 in
// AnimatorTransition::from means any state.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {

// Uses floor rather than truncation so that negative input wraps upwards: -0.25 gives 0.75, which
// keeps a negative phase on the same repeating wave.
float Frac(float x) {
    return x - std::floor(x);
}
// Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. The clamp holds
// the result within 0..1.
float Smooth(float u) {
    u = Mathf::Clamp01(u);
    return u * u * (3 - 2 * u);
}

}  // namespace

// Times are seconds. The waves repeat by themselves for t beyond one period, whereas the other
// curves hold their end value outside their range. The divisions rely on ParseTrack having ensured
// a period above 0 and an ordered punch.
float PoseTrack::Weight(float t) const {
    constexpr float kTwoPi = 2 * Mathf::PI;
    switch (curve) {
        case Curve::Sine:
            return std::sin(kTwoPi * (t / period + phase));
        case Curve::Triangle: {
            float x = Frac(t / period + phase);
            // Starts at 0 and rises like the sine: x = 0.25 gives 1, 0.5 gives 0, 0.75 gives -1,
            // and the last quarter climbs back to 0.
            return x < 0.25f ? 4 * x : (x < 0.75f ? 2 - 4 * x : 4 * x - 4);
        }
        case Curve::Bounce:
            return std::fabs(std::sin(kTwoPi * (t / period + phase)));
        case Curve::Punch: {
            if (t <= start || t >= end) return 0;
            // With peak equal to start this branch is never entered, and with peak equal to end
            // the one below is never reached, so neither division sees a zero span. For start 0.2,
            // peak 0.45, end 0.9: t = 0.3 gives u = 0.4 and weight 0.64; t = 0.675 is half-way
            // back and gives 0.5.
            if (t < peak) {
                float u = (t - start) / (peak - start);
                return 1 - (1 - u) * (1 - u);  // fast out, like a blow
            }
            return 1 - Smooth((t - peak) / (end - peak));
        }
        case Curve::Ramp:
            if (t <= start) return 0;
            // A ramp whose end is not after its start becomes a step from 0 to 1 just after start;
            // testing that here also keeps the division below from a zero or negative span.
            if (t >= end || end <= start) return 1;
            return Smooth((t - start) / (end - start));
        case Curve::Hold:
            return 1;
        case Curve::Keys: {
            if (keys.empty()) return 0;
            if (t <= keys.front().x) return keys.front().y;
            // Finds the first key at or after t and interpolates from the one before, which needs
            // the keys sorted by time. Two keys at one time make a jump: with (0, 0), (0.5, 0),
            // (0.5, 1), (1, 1), t = 0.5 still gives 0 and any later time gives 1.
            for (size_t i = 1; i < keys.size(); ++i)
                if (t <= keys[i].x) {
                    float span = keys[i].x - keys[i - 1].x;
                    float u = span > 0 ? (t - keys[i - 1].x) / span : 1;
                    return Mathf::Lerp(keys[i - 1].y, keys[i].y, u);
                }
            return keys.back().y;
        }
    }
    return 0;
}

namespace {

// Reads with type checks: a value of the wrong type is a problem and the default is kept.
struct Reader {
    std::vector<std::string>& problems;

    void Problem(const std::string& where, const std::string& what) {
        problems.push_back(where + ": " + what);
    }

    float Number(const Json& j, const char* key, float def, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return def;
        if (!it->is_number()) {
            Problem(where, std::string("'") + key + "' must be a number");
            return def;
        }
        return it->get<float>();
    }
    bool Bool(const Json& j, const char* key, bool def, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return def;
        if (!it->is_boolean()) {
            Problem(where, std::string("'") + key + "' must be true or false");
            return def;
        }
        return it->get<bool>();
    }
    // Returns an empty string when there is no usable value, which callers treat as a reason to
    // drop the item. With `required` false a missing key is not a problem, but a value of the
    // wrong type still is.
    std::string String(const Json& j, const char* key, const std::string& where, bool required = true) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) {
            if (required || it != j.end()) Problem(where, std::string("'") + key + "' must be a string");
            return {};
        }
        return it->get<std::string>();
    }
    // Reports nothing itself, so the caller can name the key in its message. `out` is written only
    // after all three elements have proved to be numbers.
    bool Vec3(const Json& j, Vector3& out) {
        if (!j.is_array() || j.size() != 3) return false;
        for (auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
};

// Returns the index of the bone, adding it on first use. Entries are only appended, so indices
// already stored in tracks stay valid, and tracks of different states that name one bone share its
// index.
int BoneIndex(AnimatorController& c, const std::string& name) {
    for (size_t i = 0; i < c.bones.size(); ++i)
        if (c.bones[i] == name) return int(i);
    c.bones.push_back(name);
    return int(c.bones.size() - 1);
}

// Fills `t` and returns true only for a usable track; after false, `t` may be half filled and must
// be discarded. The state's length has to be read beforehand, since it is the default for the
// period and the end time.
bool ParseTrack(Reader& r, AnimatorController& c, const AnimatorState& s, const Json& j,
                const std::string& where, PoseTrack& t) {
    if (!j.is_object()) {
        r.Problem(where, "a pose track must be an object");
        return false;
    }
    std::string bone = r.String(j, "bone", where);
    if (bone.empty()) return false;
    int channels = 0;
    // Goes through all three keys even after a match, so that a track giving two channels is
    // counted and rejected below instead of silently using one of them.
    for (auto [key, ch] :
         {std::pair{"rotate", PoseTrack::Channel::Rotate}, std::pair{"move", PoseTrack::Channel::Move},
          std::pair{"scale", PoseTrack::Channel::Scale}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        ++channels;
        t.channel = ch;
        if (!r.Vec3(*it, t.amount)) {
            r.Problem(where, std::string("'") + key + "' must be [x, y, z]");
            return false;
        }
    }
    if (channels != 1) {
        r.Problem(where, "give exactly one of 'rotate', 'move', 'scale'");
        return false;
    }

    static const std::map<std::string, PoseTrack::Curve> kWaves = {{"sine", PoseTrack::Curve::Sine},
                                                                   {"triangle", PoseTrack::Curve::Triangle},
                                                                   {"bounce", PoseTrack::Curve::Bounce}};
    static const std::map<std::string, PoseTrack::Curve> kCurves = {{"punch", PoseTrack::Curve::Punch},
                                                                    {"ramp", PoseTrack::Curve::Ramp},
                                                                    {"hold", PoseTrack::Curve::Hold}};
    // The first of 'wave', 'keys' and 'curve' that is present decides, and the others are not
    // looked at. With none of them the track is a hold, so its full amount applies throughout the
    // state.
    if (j.contains("wave")) {
        std::string w = r.String(j, "wave", where);
        auto it = kWaves.find(w);
        if (it == kWaves.end()) {
            r.Problem(where, "unknown wave '" + w + "' (sine, triangle, bounce)");
            return false;
        }
        t.curve = it->second;
        t.period = r.Number(j, "period", s.length, where);
        if (t.period <= 0) {
            r.Problem(where, "'period' must be above 0");
            // The length is known to be above 0 here, so the fallback keeps Weight from dividing
            // by zero.
            t.period = s.length;
        }
        t.phase = r.Number(j, "phase", 0, where);
    } else if (j.contains("keys")) {
        t.curve = PoseTrack::Curve::Keys;
        // The const operator[] needs the key to exist, which the contains() test above guarantees.
        const Json& keys = j["keys"];
        bool ok = keys.is_array() && !keys.empty();
        for (size_t i = 0; ok && i < keys.size(); ++i) {
            const Json& k = keys[i];
            ok = k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number();
            if (ok) t.keys.push_back({k[0].get<float>(), k[1].get<float>()});
        }
        if (!ok) {
            r.Problem(where, "'keys' must be a list of [time, weight]");
            return false;
        }
        // Weight searches in time order. The stable sort keeps keys of equal time in file order,
        // which decides the direction of a jump.
        std::stable_sort(t.keys.begin(), t.keys.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    } else {
        std::string cv = j.contains("curve") ? r.String(j, "curve", where) : "hold";
        auto it = kCurves.find(cv);
        if (it == kCurves.end()) {
            r.Problem(where, "unknown curve '" + cv + "' (punch, ramp, hold, or give 'wave' or 'keys')");
            return false;
        }
        t.curve = it->second;
        t.start = r.Number(j, "start", 0, where);
        t.end = r.Number(j, "end", s.length, where);
        // Without a 'peak' the blow lands midway: start 0.2 and end 0.9 give 0.55.
        t.peak = r.Number(j, "peak", (t.start + t.end) * 0.5f, where);
        if (t.curve == PoseTrack::Curve::Punch &&
            !(t.start <= t.peak && t.peak <= t.end && t.start < t.end)) {
            r.Problem(where, "a punch needs start <= peak <= end and start < end");
            return false;
        }
    }
    // Registered last, so a rejected track leaves no unused bone in the controller.
    t.bone = BoneIndex(c, bone);
    return true;
}

// Appends one state, or nothing when it has no name or repeats one. Bad events and tracks are left
// out singly and the state stays. Length comes before events and pose because both are checked
// against it or take defaults from it.
void ParseState(Reader& r, AnimatorController& c, const Json& j, size_t index) {
    std::string where = "state " + std::to_string(index);
    if (!j.is_object()) {
        r.Problem(where, "a state must be an object");
        return;
    }
    AnimatorState s;
    s.name = r.String(j, "name", where);
    if (s.name.empty()) return;
    where = "state '" + s.name + "'";
    if (c.FindState(s.name) >= 0) {
        r.Problem(where, "a second state of that name is ignored");
        return;
    }
    s.clip = j.contains("clip") ? r.String(j, "clip", where) : s.name;
    s.length = r.Number(j, "length", 1, where);
    // Written as a negated comparison so that a NaN would be replaced too.
    if (!(s.length > 0)) {
        r.Problem(where, "'length' must be above 0; 1 s is used");
        s.length = 1;
    }
    s.loop = r.Bool(j, "loop", false, where);
    s.speed = r.Number(j, "speed", 1, where);
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) r.Problem(where, "'events' must be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string ew = where + " event " + std::to_string(i);
            if (!e.is_object()) {
                r.Problem(ew, "an event must be an object");
                continue;
            }
            AnimationEvent ev;
            ev.time = r.Number(e, "time", 0, ew);
            ev.operation = r.String(e, "operation", ew);
            if (ev.operation.empty()) continue;
            // Both ends count as inside: with length 0.9, events at 0 and at 0.9 are kept and one
            // at 1.0 is dropped.
            if (ev.time < 0 || ev.time > s.length) {
                r.Problem(ew, "'time' must be within the clip (0 to its length); it never fires");
                continue;
            }
            s.events.push_back(ev);
        }
        // Sorted to keep the by-time order that AnimatorState promises; events at the same time
        // stay in file order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (auto it = j.find("pose"); it != j.end()) {
        if (!it->is_array()) r.Problem(where, "'pose' must be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            PoseTrack t;
            if (ParseTrack(r, c, s, (*it)[i], where + " pose " + std::to_string(i), t)) s.pose.push_back(t);
        }
    }
    c.states.push_back(std::move(s));
}

// Needs every state and parameter to be in `c` already, since names are resolved to indices right
// here. Nothing is appended until all checks have passed, so an early return drops the whole
// transition.
void ParseTransition(Reader& r, AnimatorController& c, const Json& j, size_t index) {
    std::string where = "transition " + std::to_string(index);
    if (!j.is_object()) {
        r.Problem(where, "a transition must be an object");
        return;
    }
    AnimatorTransition t;
    std::string from = r.String(j, "from", where);
    std::string to = r.String(j, "to", where);
    if (from.empty() || to.empty()) return;
    where += " (" + from + " -> " + to + ")";
    // "Any" skips the lookup and leaves `from` at its default of -1. An unknown name also yields
    // -1, so it must return here or the transition would apply from every state.
    if (from != "Any" && (t.from = c.FindState(from)) < 0)
        return r.Problem(where, "unknown state '" + from + "'");
    t.to = c.FindState(to);
    if (t.to < 0) return r.Problem(where, "unknown state '" + to + "'");

    bool any = false;
    if (j.contains("trigger")) {
        std::string name = r.String(j, "trigger", where);
        t.trigger = c.FindParameter(name);
        // The -1 test has to come first, as the index is then used to read the parameter's type.
        if (t.trigger < 0 || c.parameters[size_t(t.trigger)].type != AnimatorParameter::Type::Trigger)
            return r.Problem(where, "'" + name + "' is not a trigger parameter");
        any = true;
    }
    if (j.contains("bool")) {
        std::string name = r.String(j, "bool", where);
        t.boolParam = c.FindParameter(name);
        if (t.boolParam < 0 || c.parameters[size_t(t.boolParam)].type != AnimatorParameter::Type::Bool)
            return r.Problem(where, "'" + name + "' is not a bool parameter");
        t.boolValue = r.Bool(j, "value", true, where);
        any = true;
    }
    if (j.contains("exitTime")) {
        t.exitTime = r.Number(j, "exitTime", -1, where);
        // A negative exit time, including the -1 kept for a value of the wrong type, means no
        // condition and does not satisfy the check below.
        any = any || t.exitTime >= 0;
    }
    if (!any) return r.Problem(where, "needs a trigger, a bool or an exitTime");
    t.blend = std::max(0.0f, r.Number(j, "blend", 0.1f, where));
    t.toSelf = r.Bool(j, "toSelf", false, where);
    if (auto it = j.find("exceptFrom"); it != j.end()) {
        if (!it->is_array()) return r.Problem(where, "'exceptFrom' must be a list of state names");
        for (auto& n : *it) {
            int s = n.is_string() ? c.FindState(n.get<std::string>()) : -1;
            // Only the bad entry is skipped and the transition is kept. dump() prints the value as
            // JSON, so an entry that is not a string can be shown as well.
            if (s < 0)
                r.Problem(where, "'exceptFrom' names an unknown state " + n.dump());
            else
                t.exceptFrom.push_back(s);
        }
    }
    c.transitions.push_back(std::move(t));
}

}  // namespace

std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& json, const std::string& path,
                                                                  std::vector<std::string>& problems) {
    Reader r{problems};
    if (!json.is_object()) {
        r.Problem("file", "must hold a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    if (auto it = json.find("parameters"); it != json.end()) {
        if (!it->is_array()) r.Problem("file", "'parameters' must be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const Json& p = (*it)[i];
            std::string where = "parameter " + std::to_string(i);
            if (!p.is_object()) {
                r.Problem(where, "a parameter must be an object");
                continue;
            }
            AnimatorParameter ap;
            ap.name = r.String(p, "name", where);
            // Read before the name is tested, so one pass reports a fault in either.
            std::string type = r.String(p, "type", where);
            if (ap.name.empty()) continue;
            if (c->FindParameter(ap.name) >= 0) {
                r.Problem(where, "a second parameter named '" + ap.name + "' is ignored");
                continue;
            }
            if (type == "bool")
                ap.type = AnimatorParameter::Type::Bool;
            else if (type == "trigger")
                ap.type = AnimatorParameter::Type::Trigger;
            else {
                r.Problem(where, "type '" + type + "' is neither 'bool' nor 'trigger'");
                continue;
            }
            // 'default' is read for bools only; a trigger starts unset whatever the file says.
            ap.defaultValue = ap.type == AnimatorParameter::Type::Bool && r.Bool(p, "default", false, where);
            c->parameters.push_back(std::move(ap));
        }
    }
    auto states = json.find("states");
    if (states == json.end() || !states->is_array() || states->empty()) {
        r.Problem("file", "'states' must be a list of at least one state");
        return nullptr;
    }
    for (size_t i = 0; i < states->size(); ++i)
        ParseState(r, *c, (*states)[i], i);
    if (c->states.empty()) {
        r.Problem("file", "no usable state");
        return nullptr;
    }
    // Looked up after all states are parsed, so it may name any of them. Otherwise defaultState
    // stays 0, the first usable state, which need not be the first in the file.
    if (json.contains("defaultState")) {
        std::string name = r.String(json, "defaultState", "file");
        int s = c->FindState(name);
        if (s < 0)
            r.Problem("file",
                      "'defaultState' names an unknown state '" + name + "'; the first state is used");
        else
            c->defaultState = s;
    }
    if (auto it = json.find("transitions"); it != json.end()) {
        if (!it->is_array()) r.Problem("file", "'transitions' must be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i)
            ParseTransition(r, *c, (*it)[i], i);
    }
    return c;
}

// Returns the cached outcome or reads, parses and logs. Since a null is stored as well, a file
// added or corrected while the process runs is not picked up by a later call.
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path) {
    // A controller is data the animator reads, not an asset of the World's cache: it is parsed once per
    // file for the process and shared by every animator (failures too, so a missing file is reported once).
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string full = Paths::ResourcesDir() + "/" + path + ".json";
    if (auto it = cache.find(full); it != cache.end()) return it->second;

    std::shared_ptr<const AnimatorController> result;
    std::ifstream in;
    // Content paths stay inside the content root.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        Log::Error("[ANIM] controller path '" + path +
                   "' is not a content path (e.g. \"Controllers/Robot\")");
    } else if (in.open(full, std::ios::binary); !in) {
        Log::Error("[ANIM] controller " + full + " not found");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        Json json = ParseJsonOrDiscarded(text.str(), false, &why);
        std::vector<std::string> problems;
        if (json.is_discarded())
            problems.push_back("not valid JSON: " + why);
        else
            result = ParseAnimatorController(json, path, problems);
        for (auto& p : problems)
            Log::Error("[ANIM] " + full + ": " + p);
        if (!result) Log::Error("[ANIM] controller " + full + " cannot be used; its animators stay still");
    }
    cache[full] = result;
    return result;
}

}  // namespace engine
