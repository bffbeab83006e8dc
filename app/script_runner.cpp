/*
 * Plays a JSON list of timed steps as player input. Load reads the file and ParseStep checks each
 * step, so a bad one is logged and skipped while the rest still play; the good ones are sorted by
 * time. BeforeFrame must then be called once per frame with the elapsed seconds: it moves the drag
 * in progress, runs the steps that have come due and returns false once a quit step has run. Taps,
 * presses and aims go through the play actions, while keys and drags are injected straight into
 * the engine's input. A drag spans frames, so its state lives in the runner, one drag at a time.
 */
#include "app/script_runner.h"

#include "app/play_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/content/text_position.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/platform/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"
#include "player/remote_button.h"

namespace app {
namespace {

// The counter is not reset between drags or scripts, so each drag gets a finger id no earlier drag
// had.
int64_t g_nextFinger = engine::Input::kScriptFingerBase + 1000000;  // drags; taps count from their own base

// A single letter or digit matches in either case, longer names only as spelled in the table. None
// means unknown: ParseStep uses it to refuse the step, so Run can look the name up again without a
// check.
engine::KeyCode KeyFromName(const std::string& name) {
    using engine::KeyCode;
    if (name.size() == 1) {
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        char c = char(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on the letters being consecutive in KeyCode: "c" becomes 'C' and gives A + 2. The
        // digits below work the same way from Alpha0.
        if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return KeyCode(int(KeyCode::Alpha0) + (c - '0'));
    }
    struct Named {
        const char* name;
        KeyCode key;
    };
    static const Named named[] = {{"Space", KeyCode::Space},    {"Return", KeyCode::Return},
                                  {"Escape", KeyCode::Escape},  {"Tab", KeyCode::Tab},
                                  {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
                                  {"Up", KeyCode::UpArrow},     {"Down", KeyCode::DownArrow}};
    for (const Named& n : named)
        if (name == n.name) return n.key;
    return KeyCode::None;
}

// ParseStep accepts these names and treats whatever its own branches do not catch as a key, so a
// new action needs a branch there as well as an entry here.
const char* const kActions[] = {"tap", "press", "drag", "aim", "key", "quit"};

bool IsFiniteNumber(const engine::Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// A drag's pixels: a finite number a float holds comfortably.
bool IsPixels(const engine::Json& j) {
    return IsFiniteNumber(j) && std::fabs(j.get<double>()) <= 1e6;
}

// Clicks `control` when a player could reach it and returns ""; otherwise logs `missing` (no control)
// or `blocked` followed by why it cannot be reached, and returns why.
std::string TapReachable(engine::GameObject* control, const std::string& missing,
                         const std::string& blocked) {
    // The returned reason is what a press step puts into its "refused" trace event; an empty one
    // means the click was made.
    if (!control) {
        engine::Log::Error(missing);
        return "missing";
    }
    if (TapObject(control)) return "";
    std::string why = WhyUnreachable(control);
    engine::Log::Error(blocked + why + "; no click");
    return why;
}

// Writes `j` compactly into `out` until it holds `limit` characters: a huge step costs no more than
// its first few, however long or deep it is.
void AppendShort(const engine::Json& j, std::string& out, size_t limit) {
    // The limit is checked between pieces, and closing brackets are added regardless, so `out` may
    // end up longer than `limit`; Shown makes the exact cut.
    if (out.size() >= limit) return;
    if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            out += engine::Json(it.key()).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
            out += ':';
            AppendShort(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            AppendShort(*it, out, limit);
        }
        out += ']';
    } else if (j.is_string() && j.get_ref<const std::string&>().size() > limit) {
        const std::string& s = j.get_ref<const std::string&>();
        // Cutting at a byte count can split a UTF-8 character; the replace handler substitutes the
        // broken bytes where the default one would throw.
        out += engine::Json(s.substr(0, limit)).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    } else {
        out += j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
}

// The step as written, shortened, so a message points at it.
std::string Shown(const engine::Json& step) {
    constexpr size_t kShown = 80;
    std::string text;
    // One character more than is shown tells a text that just fits from a longer one: 80
    // characters stay whole, 81 or more become 77 plus "...".
    AppendShort(step, text, kShown + 1);
    if (text.size() > kShown) text = text.substr(0, kShown - 3) + "...";
    return text;
}

}  // namespace

// False means the file as a whole is unusable. Bad single steps do not fail the load, so even an
// array with no valid step returns true.
bool ScriptRunner::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file passes this test, since copying nothing marks `text` as failed and not `in`;
    // it is left to the parser.
    if (!in || in.bad()) {
        std::fprintf(stderr, "zapper: cannot read the script %s\n", path.c_str());
        return false;
    }
    const std::string content = std::move(text).str();
    engine::Json doc;
    // parse_error derives from Json::exception, so its handler has to come first to be reached.
    try {
        doc = engine::ParseJson(content, /*ignoreComments=*/true);
    } catch (const engine::Json::parse_error& e) {
        std::string reason = e.what();
        if (size_t colon = reason.find(": ", reason.find("column ")); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        std::fprintf(stderr, "zapper: the script %s is not JSON: %s: %s\n", path.c_str(),
                     engine::TextPosition(content, e.byte).c_str(), reason.c_str());
        return false;
    } catch (const engine::Json::exception& e) {
        // A number too large for a double ("1e3082") is reported as out of range, not as a syntax error.
        std::fprintf(stderr, "zapper: the script %s is not usable JSON: %s\n", path.c_str(), e.what());
        return false;
    }
    if (!doc.is_array()) {
        std::fprintf(stderr, "zapper: the script %s is not a JSON array of steps\n", path.c_str());
        return false;
    }
    LoadSteps(doc);
    return true;
}

// On failure `problem` is a phrase that continues "step N {...}" in LoadSteps' message. On success
// the fields needed by the action are valid, which Run relies on.
bool ScriptRunner::ParseStep(const engine::Json& s, int index, Step& out, std::string& problem) {
    out = Step{};
    out.index = index;
    if (!s.is_object()) {
        problem = "is not an object";
        return false;
    }
    // The contains test must come first: on a const object, operator[] with an absent key is
    // undefined behaviour.
    if (!s.contains("at") || !IsFiniteNumber(s["at"]) || s["at"].get<double>() < 0) {
        problem = "has no number \"at\" (seconds, 0 or more)";
        return false;
    }
    out.at = s["at"].get<double>();
    std::vector<std::string> actions;
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        // "over" is let through here and judged once the action is known. Keys starting with "//"
        // serve as remarks inside a step.
        if (key == "at" || key == "over" || key.rfind("//", 0) == 0) continue;
        if (std::find(std::begin(kActions), std::end(kActions), key) == std::end(kActions)) {
            problem = "has a field it does not know, \"" + key + "\"";
            return false;
        }
        actions.push_back(key);
    }
    if (actions.empty()) {
        problem = "has no action (tap, press, drag, aim, key or quit)";
        return false;
    }
    if (actions.size() > 1) {
        problem = "has " + std::to_string(actions.size()) + " actions (\"" + actions[0] + "\" and \"" +
                  actions[1] + "\"); one step does one thing";
        return false;
    }
    const std::string& action = actions[0];
    const engine::Json& value = s[action];
    if (s.contains("over") && action != "drag") {
        problem = "has \"over\", which belongs to a drag";
        return false;
    }
    if (action == "drag") {
        if (!value.is_array() || value.size() != 2 || !IsPixels(value[0]) || !IsPixels(value[1])) {
            problem = "\"drag\" wants two numbers of pixels [dx, dy]";
            return false;
        }
        if (s.contains("over") && (!IsFiniteNumber(s["over"]) || s["over"].get<double>() < 0)) {
            problem = "\"over\" wants seconds, 0 or more";
            return false;
        }
        out.action = Step::Action::Drag;
        out.dx = value[0].get<float>();
        out.dy = value[1].get<float>();
        // Without "over" the drag lasts 0 seconds: finger down, move and up all happen in the
        // frame that starts it.
        out.over = s.value("over", 0.0);
        return true;
    }
    if (action == "quit") {
        if (!value.is_boolean() || !value.get<bool>()) {
            problem = "\"quit\" wants true";
            return false;
        }
        out.action = Step::Action::Quit;
        return true;
    }
    // The four remaining actions all take a non-empty name.
    if (!value.is_string() || value.get<std::string>().empty()) {
        problem = "\"" + action + "\" wants a name";
        return false;
    }
    out.name = value.get<std::string>();
    if (action == "tap") {
        out.action = Step::Action::Tap;
    } else if (action == "press") {
        // Button and key names form fixed sets, so they are checked at load. Names for tap and aim
        // depend on what is in the world at that moment and are looked up only when the step runs.
        if (Quovar::RemoteButtonFromName(out.name) == Quovar::TypeRemoteButton::None) {
            problem = "\"press\" names no remote button, '" + out.name + "'";
            return false;
        }
        out.action = Step::Action::Press;
    } else if (action == "aim") {
        out.action = Step::Action::Aim;
    } else {
        if (KeyFromName(out.name) == engine::KeyCode::None) {
            problem = "\"key\" names no key it knows, '" + out.name + "'";
            return false;
        }
        out.action = Step::Action::Key;
    }
    return true;
}

void ScriptRunner::LoadSteps(const engine::Json& doc) {
    steps_.clear();
    int index = 0;
    for (const engine::Json& s : doc) {
        // Counts skipped steps too, from 1, so the number in a message is the step's place in the
        // file even after sorting.
        ++index;
        Step step;
        std::string problem;
        if (!ParseStep(s, index, step, problem)) {
            engine::Log::Error("[SCRIPT] step " + std::to_string(index) + " " + Shown(s) + " " + problem +
                               "; skipped");
            continue;
        }
        steps_.push_back(std::move(step));
    }
    // Stable, so steps with the same "at" run in the order they were written.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    next_ = 0;
}

bool ScriptRunner::BeforeFrame(double now) {
    // The running drag goes first, so one that ends in this frame lifts its finger before a step
    // due now starts another.
    if (dragActive_) AdvanceDrag(now);
    // Headless time is a sum of 1/60 s frames, and its rounding may fall just short of a step's
    // time; the small margin keeps that step from slipping a frame. After a long frame several
    // steps run at once, in order, up to a quit.
    while (!quit_ && next_ < steps_.size() && steps_[next_].at <= now + 1e-9)
        Run(steps_[next_++]);
    return !quit_;
}

// A step that finds no target logs an error and the script carries on.
void ScriptRunner::Run(const Step& step) {
    const std::string where = "[SCRIPT] step " + std::to_string(step.index) + ": ";
    const std::string& name = step.name;
    switch (step.action) {
        case Step::Action::Tap: {
            // Recorded before the attempt, so unlike "press" this event also appears for a tap
            // that did not land.
            engine::Trace::Record("tap", {{"name", name}});
            TapReachable(engine::UI::FindControl(name),
                         where + "no active control named '" + name + "'; skipped",
                         where + "control '" + name + "' is ");
            break;
        }
        case Step::Action::Press: {
            // A press no player could make is traced as refused: "press" events are presses that happened.
            std::string refused = TapReachable(FindRemoteButton(Quovar::RemoteButtonFromName(name)),
                                               where + "no on-screen remote button '" + name + "'; skipped",
                                               where + "remote button '" + name + "' is ");
            if (refused.empty())
                engine::Trace::Record("press", {{"button", name}});
            else
                engine::Trace::Record("refused", {{"press", name}, {"why", refused}});
            break;
        }
        case Step::Action::Drag:
            // Passes the planned time and not the frame's, so a late frame does not delay the end:
            // a drag at 1.0 over 0.5 still ends at 1.5.
            StartDrag(step.dx, step.dy, step.over, step.at);
            break;
        case Step::Action::Aim: {
            Quovar::Enemy* robot = FindRobot(name);
            if (!robot || !AimAt(RobotCentre(robot)))
                engine::Log::Error(where + "no robot to aim at for '" + name + "'; skipped");
            break;
        }
        case Step::Action::Key: {
            engine::KeyCode key = KeyFromName(name);
            // Down and up are injected together, so a script cannot hold a key.
            engine::Input::InjectKeyDown(key);
            engine::Input::InjectKeyUp(key);
            break;
        }
        case Step::Action::Quit:
            quit_ = true;
            break;
    }
}

void ScriptRunner::StartDrag(float dx, float dy, double over, double now) {
    // Only one drag is tracked, so an unfinished one is lifted where it last was; otherwise its
    // finger would stay down.
    if (dragActive_) {
        float cx = float(engine::Screen::width()) * 0.5f, cy = float(engine::Screen::height()) * 0.5f;
        engine::Input::InjectFingerUp(dragFinger_, cx + dragDoneX_, cy - dragDoneY_);
    }
    dragActive_ = true;
    dragStart_ = now;
    dragOver_ = std::max(0.0, over);
    dragDx_ = dx;
    dragDy_ = dy;
    dragDoneX_ = dragDoneY_ = 0;
    dragFinger_ = g_nextFinger++;
    float cx = float(engine::Screen::width()) * 0.5f, cy = float(engine::Screen::height()) * 0.5f;
    engine::Input::InjectFingerDown(dragFinger_, cx, cy);
    // Here `now` equals the start time, so a timed drag does not move yet, while one of 0 seconds
    // completes at once.
    AdvanceDrag(now);
}

// The position is worked out from the start each time, so rounding does not build up. For [200,
// 100] over 0.5 s from 1.0, the frame at 1.25 has u = 0.5, and on a 540x1170 screen the finger is
// at (270 + 100, 585 - 50) = (370, 535).
void ScriptRunner::AdvanceDrag(double now) {
    // The first case avoids dividing by zero; the clamp stops a late frame from overshooting the
    // end.
    double u = dragOver_ <= 0 ? 1.0 : std::clamp((now - dragStart_) / dragOver_, 0.0, 1.0);
    float x = float(dragDx_ * u), y = float(dragDy_ * u);
    float cx = float(engine::Screen::width()) * 0.5f, cy = float(engine::Screen::height()) * 0.5f;
    if (x != dragDoneX_ || y != dragDoneY_) {
        engine::Input::InjectFingerMove(dragFinger_, cx + x, cy - y);  // window y grows downward
        dragDoneX_ = x;
        dragDoneY_ = y;
    }
    // Runs after the move above, so the finger lifts at the drag's full distance.
    if (u >= 1.0) {
        engine::Input::InjectFingerUp(dragFinger_, cx + x, cy - y);
        dragActive_ = false;
    }
}

}  // namespace app
