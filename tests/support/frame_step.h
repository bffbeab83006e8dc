// The one fixed frame step of the tests: a headless frame is 1/60 s, as the program's own headless runs.
#pragma once

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace testing_support
