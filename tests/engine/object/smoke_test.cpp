/*
 * Runs ten frames without any objects and checks that each is counted.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"

TEST(WorldSmoke, RunsFramesWithAnEmptyScene) {
    engine::World world;
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(world.time().frameCount, 10);
}
