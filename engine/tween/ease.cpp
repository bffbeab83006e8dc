/*
 * Turns normalised time into tween progress with one closed formula per ease and no state between
 * calls. EaseValue settles both ends first and then picks the formula, so the formulas see t
 * strictly between 0 and 1. The eases split at t = 0.5 give 0.5 from both halves there; OutBounce
 * has its own four-part helper.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;       // the usual overshoot of the Back eases (about 10 %)
constexpr float kElasticPeriod = 0.3f;  // one wobble every 0.3 of the duration

// Four parabolas of equal steepness that meet at 1: at t = 1 / d the first gives 7.5625 / 2.75² =
// 1, at 2 / d the second gives 0.25 + 0.75. Changing n, d or one offset alone opens a jump.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    float u;
    if (t < 2 / d) {
        u = t - 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        u = t - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u = t - 2.625f / d;
    return n * u * u + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // The endpoints are exact whatever the formula rounds to, so a finished tween sits on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InBack:
            // Negative until t is about 0.63, kBack / (kBack + 1): the value first backs away from
            // its end.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            const float s = kBack * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return 0.5f * u * u * ((s + 1) * u - s);
            }
            float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic: {
            float u = t - 1;
            // The quarter-period shift puts the sine on a crest at t = 1, where the result is 1.
            return -std::pow(2.0f, 10 * u) * std::sin((u - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod);
        }
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod) +
                   1;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached by a value outside the enumerators, which then acts as Linear.
    return t;
}

}  // namespace engine
