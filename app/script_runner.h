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
// `at` is real time from the start (headless frames count 1/60 s). A step whose control or robot is
// missing is one error line in the log and is skipped. Each step is recorded in the trace (tap, press).
#pragma once

#include <string>
#include <vector>

#include "engine/content/json.h"

namespace app {

class ScriptRunner {
public:
    // Reads the script; false (with a message on stderr) when the file is unusable.
    bool Load(const std::string& path);
    void LoadSteps(const engine::Json& steps);

    // Runs the steps due at `elapsedSeconds` (call before each frame). Returns false once a quit step ran.
    bool BeforeFrame(double elapsedSeconds);
    bool finished() const { return next_ >= steps_.size() && !dragActive_; }
    double lastStepTime() const { return steps_.empty() ? 0 : steps_.back().at; }

private:
    struct Step {
        double at = 0;
        engine::Json action;
        int index = 0;
    };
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
