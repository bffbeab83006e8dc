/*
 * Sets up a level for trying one power and reports how a press went. BuildPowerLevel must run
 * first, since it creates the player that Press uses.
 */
#include "support/power_level.h"

#include "engine/content/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "player/button_action.h"

namespace testing_support {

void PowerLevelFixture::BuildPowerLevel(LevelDef level, Quovar::TypeRemoteButton button,
                                        engine::Ref<engine::GameObject> Quovar::Player::*slot,
                                        const char* prefab) {
    _button = button;
    // A level without steps gets an empty one, because step 0 must exist to carry the long jump;
    // its own stepFields are replaced.
    if (level.steps.empty()) level.steps.emplace_back();
    level.steps[0].stepFields = R"("jumpDuration": 60)";
    BuildLevel(level);
    if (slot) {
        player->*slot = engine::Resources::Load<engine::GameObject>(prefab);
        ASSERT_TRUE(player->*slot) << prefab;
    }
    Play();
    Seconds(0.1f);
}

bool PowerLevelFixture::Press(const char* robot, Quovar::TypeRemoteButton button) {
    player->SetTarget(robot ? Robot(robot) : nullptr);
    engine::Trace::Clear();
    player->UseButton(button);
    // A callback still set after the press means the action is pending, so an empty one counts as
    // completed.
    return !Quovar::ButtonAction::onComplete;
}

bool PowerLevelFixture::Frozen(Quovar::Enemy* e) {
    return !e->agent()->enabled() && e->rb()->isKinematic() && !e->rb()->useGravity();
}

}  // namespace testing_support
