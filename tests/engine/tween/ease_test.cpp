#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace engine {
namespace {

TEST(Ease, EndpointsAreExactAndMidpointsHaveTheirShape) {
    struct Case {
        Ease ease;
        float half;       // value at t = 0.5 (NAN: not checked)
        bool overshoots;  // rises above 1 somewhere in (0, 1)
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, false},     {Ease::InQuad, 0.25f, false},   {Ease::OutQuad, 0.75f, false},
        {Ease::InOutQuad, 0.5f, false},  {Ease::InCubic, 0.125f, false}, {Ease::OutCubic, 0.875f, false},
        {Ease::InOutCubic, 0.5f, false}, {Ease::InSine, NAN, false},     {Ease::OutSine, NAN, false},
        {Ease::InOutSine, 0.5f, false},  {Ease::InBack, NAN, false},     {Ease::OutBack, NAN, true},
        {Ease::InOutBack, 0.5f, true},   {Ease::InElastic, NAN, false},  {Ease::OutElastic, NAN, true},
        {Ease::OutBounce, NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << int(c.ease));
        EXPECT_EQ(EaseValue(c.ease, 0), 0);
        EXPECT_EQ(EaseValue(c.ease, 1), 1);
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0);  // time outside [0, 1] is clamped
        EXPECT_EQ(EaseValue(c.ease, 2), 1);
        if (!std::isnan(c.half)) {
            EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5);
        }
        float highest = 0;
        for (int i = 1; i < 100; ++i)
            highest = std::max(highest, EaseValue(c.ease, float(i) / 100));
        EXPECT_EQ(highest > 1.0f, c.overshoots);
        // No jump next to the ends: the value just inside them is close to them.
        EXPECT_NEAR(EaseValue(c.ease, 1e-4f), 0, 0.01);
        EXPECT_NEAR(EaseValue(c.ease, 1 - 1e-4f), 1, 0.01);
    }
}

}  // namespace
}  // namespace engine
