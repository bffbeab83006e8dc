// ScriptRunner: plays a timed input script (--script FILE), a JSON array of steps:
//   {"at": 1.5, "tap": "bPlay"}            a press and release on the first active control of that name
//   {"at": 2, "press": "Power"}            a press of that on-screen remote button
//   {"at": 3, "drag": [dx, dy], "over": 0.5}   a finger drag from the screen's centre (pixels, x right,
//                                          y up, as the pan gesture reports them), spread over seconds
//   {"at": 4, "aim": "hostile" | "any" | NAME}  turn the character so the aim ray passes through a robot's
//                                          centre: the first hostile robot of the current step, the
//                                          nearest robot, or the robot of that name
//   {"at": 5, "key": "J"}                  a key press (development keys)
//   {"at": 9, "quit": true}                end the run
// `at` is real time from the start (headless frames count 1/60 s). Steps are checked when the script is
// read: a step that is not an object, lacks a number `at`, holds no action or two, carries a field of the
// wrong type or one it does not know (keys beginning with "//" are comments) gets one "[SCRIPT] step N"
// error line and is skipped. A step whose control or robot is missing when it runs is one error line
// too, and so is a press on a remote button that a player could not reach (hidden, or covered by a
// screen). Each step is recorded in the trace (tap, press).
#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"

namespace app {

class ScriptRunner {
public:
    // Reads the script; false (with a message on stderr) when the file is unusable: missing, not JSON
    // (the message gives the line and column) or not an array.
    bool Load(const std::string& path);
    void LoadSteps(const engine::Json& steps);

    // Runs the steps due at `elapsedSeconds` (call before each frame). Returns false once a quit step ran.
    bool BeforeFrame(double elapsedSeconds);
    bool finished() const { return next_ >= steps_.size() && !dragActive_; }
    double lastStepTime() const { return steps_.empty() ? 0 : steps_.back().at; }

    struct Step {
        enum class Action { Tap, Press, Drag, Aim, Key, Quit };
        double at = 0;
        int index = 0;  // 1-based position in the file
        Action action = Action::Quit;
        std::string name;  // tap, press, aim, key
        float dx = 0, dy = 0;
        double over = 0;  // drag
    };
    // Checks one step of the file; on a problem returns false with `problem` saying what is wrong.
    static bool ParseStep(const engine::Json& json, int index, Step& out, std::string& problem);

private:
    void Run(const Step& step);
    void StartDrag(float dx, float dy, double over, double now);
    void AdvanceDrag(double now);

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool quit_ = false;
    // A drag spread over several frames.
    bool dragActive_ = false;
    double dragStart_ = 0, dragOver_ = 0;
    float dragDx_ = 0, dragDy_ = 0;
    float dragDoneX_ = 0, dragDoneY_ = 0;
    int64_t dragFinger_ = 0;
};

}  // namespace app
