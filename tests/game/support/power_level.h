// A power's level for tests: robots that stand still (the character's jump into the first step is
// long, so nobody wakes and walks during a test), the shipped power prefab handed to the player, the
// level played for 0.1 s, and one press that aims and uses the power's button.
//
//   BuildPowerLevel(level, TypeRemoteButton::Eight, &Quovar::Player::prefPortalPower,
//   "Prefabs/Powers/Portal"); ASSERT_TRUE(Press("Target")); PortalPower* portal = UnderMap<PortalPower>();
#pragma once

#include "player/type_remote_button.h"
#include "support/robot_level.h"

namespace testing_support {

class PowerLevelFixture : public RobotLevelFixture {
protected:
    // Builds `level` with a 60 s jump into its first step, loads `prefab` into the new player's `slot`
    // when one is given (it must load), and plays 0.1 s. `button` is the one Press uses.
    void BuildPowerLevel(LevelDef level, Quovar::TypeRemoteButton button,
                         engine::Ref<engine::GameObject> Quovar::Player::*slot = nullptr,
                         const char* prefab = nullptr);

    // Aims at `robot` (none: no target), clears the trace and presses; true when the press completed.
    bool Press(const char* robot) { return Press(robot, _button); }
    bool Press(const char* robot, Quovar::TypeRemoteButton button);

    // Out of its agent's hands and out of physics: how a freeze leaves a robot.
    static bool Frozen(Quovar::Enemy* e);

private:
    Quovar::TypeRemoteButton _button{};
};

}  // namespace testing_support
