// Eases: how a tween's progress follows its time. Each maps normalised time t in [0, 1] (clamped) to
// progress, 0 at t = 0 and exactly 1 at t = 1; Back and Elastic overshoot in between.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    OutBounce,
};

// Progress at normalised time `t` (clamped to [0, 1]). Cheap: a few multiplications, a sine or a power.
float EaseValue(Ease ease, float t);

}  // namespace engine
