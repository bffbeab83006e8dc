#include "app/script_runner.h"

#include "app/play_actions.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "core/game.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "player/character.h"
#include "player/player.h"
#include "player/remote_button.h"

namespace app {
namespace {

int64_t g_nextFinger = engine::Input::kScriptFingerBase + 1000000;  // drags; taps count from their own base

engine::KeyCode KeyFromName(const std::string& name) {
    using engine::KeyCode;
    if (name.size() == 1) {
        char c = char(std::toupper(static_cast<unsigned char>(name[0])));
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

}  // namespace

bool ScriptRunner::Load(const std::string& path) {
    std::ifstream in(path);
    engine::Json doc = engine::Json::parse(in, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_array()) {
        std::fprintf(stderr, "zapper: the script %s is not a JSON array of steps\n", path.c_str());
        return false;
    }
    LoadSteps(doc);
    return true;
}

void ScriptRunner::LoadSteps(const engine::Json& doc) {
    steps_.clear();
    int index = 0;
    for (const engine::Json& s : doc) {
        ++index;
        if (!s.is_object() || !s.contains("at") || !s["at"].is_number()) {
            engine::Log::Error("[SCRIPT] step " + std::to_string(index) + " has no number \"at\"; skipped");
            continue;
        }
        steps_.push_back({s["at"].get<double>(), s, index});
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    next_ = 0;
}

bool ScriptRunner::BeforeFrame(double now) {
    if (dragActive_) AdvanceDrag(now);
    while (!quit_ && next_ < steps_.size() && steps_[next_].at <= now + 1e-9)
        Run(steps_[next_++]);
    return !quit_;
}

void ScriptRunner::Run(const Step& step) {
    const engine::Json& a = step.action;
    const std::string where = "[SCRIPT] step " + std::to_string(step.index) + ": ";
    if (a.contains("tap") && a["tap"].is_string()) {
        std::string name = a["tap"];
        engine::Trace::Record("tap", {{"name", name}});
        if (!engine::UI::FindControl(name) || !engine::UI::Tap(name))
            engine::Log::Error(where + "no active control named '" + name + "'; skipped");
    } else if (a.contains("press") && a["press"].is_string()) {
        std::string name = a["press"];
        Quovar::TypeRemoteButton b = Quovar::RemoteButtonFromName(name);
        engine::Trace::Record("press", {{"button", name}});
        if (!TapObject(FindRemoteButton(b)))
            engine::Log::Error(where + "no on-screen remote button '" + name + "'; skipped");
    } else if (a.contains("drag") && a["drag"].is_array() && a["drag"].size() == 2) {
        double over = a.value("over", 0.0);
        StartDrag(a["drag"][0].get<float>(), a["drag"][1].get<float>(), over, step.at);
    } else if (a.contains("aim") && a["aim"].is_string()) {
        std::string which = a["aim"];
        Quovar::Enemy* robot = FindRobot(which);
        if (!robot || !AimAt(RobotCentre(robot)))
            engine::Log::Error(where + "no robot to aim at for '" + which + "'; skipped");
    } else if (a.contains("key") && a["key"].is_string()) {
        engine::KeyCode key = KeyFromName(a["key"]);
        if (key == engine::KeyCode::None) {
            engine::Log::Error(where + "unknown key '" + a["key"].get<std::string>() + "'; skipped");
        } else {
            engine::Input::InjectKeyDown(key);
            engine::Input::InjectKeyUp(key);
        }
    } else if (a.value("quit", false)) {
        quit_ = true;
    } else {
        engine::Log::Error(where + "no action it knows (tap, press, drag, aim, key, quit); skipped");
    }
}

void ScriptRunner::StartDrag(float dx, float dy, double over, double now) {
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
    AdvanceDrag(now);
}

void ScriptRunner::AdvanceDrag(double now) {
    double u = dragOver_ <= 0 ? 1.0 : std::clamp((now - dragStart_) / dragOver_, 0.0, 1.0);
    float x = float(dragDx_ * u), y = float(dragDy_ * u);
    float cx = float(engine::Screen::width()) * 0.5f, cy = float(engine::Screen::height()) * 0.5f;
    if (x != dragDoneX_ || y != dragDoneY_) {
        engine::Input::InjectFingerMove(dragFinger_, cx + x, cy - y);  // window y grows downward
        dragDoneX_ = x;
        dragDoneY_ = y;
    }
    if (u >= 1.0) {
        engine::Input::InjectFingerUp(dragFinger_, cx + x, cy - y);
        dragActive_ = false;
    }
}

}  // namespace app
