// A crowd of walking robots: only the two nearest robots' footsteps sound, at the rate two robots
// walk, and the nearer robots keep their voice while the far ones stay silent.
#include <map>

#include "core/qv_behaviour.h"
#include "player/player.h"
#include "services/sound_manager_footsteps.h"
#include "support/robot_level.h"

using testing_support::LevelDef;

namespace {

class FootstepMixTest : public testing_support::RobotLevelFixture {};

TEST_F(FootstepMixTest, OnlyTheNearestWalkingRobotsAreHeard) {
    // Eight wandering robots 10 units apart in depth; each roams 4 units around its start, so the
    // distance a footstep's volume gives names the robot.
    LevelDef level;
    level.steps = {{{{"Guard", {0, 0, 90}}}}};
    for (int i = 0; i < 8; ++i)
        level.strays.push_back(
            {"R" + std::to_string(i), {float(i % 2 ? 3 : -3), 0, 12.0f + 10.0f * float(i)}});
    BuildLevel(level);
    const engine::Vector3 listener = Quovar::QVBehaviour::PLAYER->transform()->position();
    std::vector<float> start;
    for (int i = 0; i < 8; ++i) {
        Quovar::Enemy* r = Robot("R" + std::to_string(i));
        ASSERT_NE(r, nullptr);
        r->StateNeutral();
        start.push_back((r->transform()->position() - listener).magnitude());
    }
    Seconds(1);
    engine::Trace::Clear();
    const float seconds = 8;
    Seconds(seconds);

    std::map<int, int> stepsOf;  // robot index -> footsteps heard
    int footsteps = 0;
    for (const engine::TraceEvent& e : engine::Trace::Find("sound")) {
        if (e["name"].get<std::string>().rfind("Footstep_Wood", 0) != 0) continue;
        ++footsteps;
        const float d = 100 - e["volume"].get<float>() * 300;  // volume (100 - d) / 100 / 3
        int nearest = 0;
        for (int i = 1; i < 8; ++i)
            if (std::abs(start[size_t(i)] - d) < std::abs(start[size_t(nearest)] - d)) nearest = i;
        ++stepsOf[nearest];
    }
    // The walk clip steps twice in 0.8 s: 2.5 steps a second for each robot heard.
    const int cap = Quovar::GameUtils::FootstepCap::kMaxRobots;
    EXPECT_LE(footsteps / seconds, cap * 2.5f + 0.5f) << footsteps << " footsteps";
    EXPECT_GE(footsteps / seconds, cap * 2.5f * 0.6f) << footsteps << " footsteps";
    ASSERT_EQ(stepsOf.size(), size_t(cap));
    EXPECT_TRUE(stepsOf.count(0) && stepsOf.count(1));
}

}  // namespace
