// Time: the clocks game code reads. Everything counts game time unless it says real time. Game time
// advances by the real frame delta times the time scale, clamped to maximumDeltaTime; a time scale of
// 0 pauses every game-time wait, routine, named call and tween, and nothing that counts real time.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;          // game time, seconds
    double unscaledTime = 0;  // real time since the world started, seconds
    double fixedTime = 0;     // game time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // longest game-time step of one frame
};

// The current world's clocks, or null when no world exists.
const TimeState* CurrentTimeState();

class Time {
public:
    static float time();
    static float deltaTime();  // fixedDeltaTime inside FixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static int frameCount();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
};

}  // namespace engine
