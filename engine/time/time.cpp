/*
 * Answers clock queries from the current world's TimeState, falling back to one shared default
 * state when no world exists, so a read then gives 0 for the times, 0.02 s for the fixed step and
 * 1 for the time scale.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "engine/world/world.h"

namespace engine {

const TimeState* CurrentTimeState() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}

namespace {
const TimeState& T() {
    static const TimeState none;
    const TimeState* t = CurrentTimeState();
    return t ? *t : none;
}
}  // namespace

float Time::time() {
    return float(T().inFixedStep ? T().fixedTime : T().time);
}
// Past 16384 s neighbouring floats lie about 0.002 s apart; the double keeps finer steps.
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::deltaTime() {
    return T().inFixedStep ? float(T().fixedDeltaTime) : T().deltaTime;
}
float Time::unscaledTime() {
    return float(T().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return float(T().fixedDeltaTime);
}
float Time::fixedTime() {
    return float(T().fixedTime);
}
float Time::timeScale() {
    return T().timeScale;
}
int Time::frameCount() {
    return int(T().frameCount);
}

void Time::SetTimeScale(float scale) {
    // 0.0f stands first so that NaN, which compares false, also yields 0.
    if (World* w = World::Current()) w->time().timeScale = std::max(0.0f, scale);
}

}  // namespace engine
