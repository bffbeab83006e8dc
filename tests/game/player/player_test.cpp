/*
 * Checks the player in a built scene: turning by drag, aiming at robots, pressing buttons,
 * counting power charges and changing skins. Input reaches the player by direct calls, by the
 * button event or by injected fingers. The results are read from the scene and from the trace,
 * which tests clear when earlier events would blur a count. Aim and delayed looks need frames to
 * pass, so the number of frames run is part of what a test says. Preferences, screen size and the
 * completion callback live outside the scene objects.
 */
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/button_action.h"
#include "player/button_id.h"
#include "player/remove_event.h"
#include "support/game_scene.h"

using engine::Trace;
using engine::Vector3;
using Quovar::Player;
using Quovar::TypeRemoteButton;

namespace {

class PlayerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override { BuildScene(true); }

    engine::Transform* Character() { return player->character->transform(); }

    // A robot with a collider, `distance` units in front of the aim origin.
    Quovar::Enemy* RobotAhead(const std::string& name, float distance, float sideways = 0) {
        // The position follows the aim's axes, but the box itself is never rotated. Its depth of 1
        // puts the near face half a unit closer than `distance` while the aim looks along world z.
        engine::GameObject* go = engine::GameObject::Create(name);
        engine::Transform* aim = player->aimStartPos();
        go->transform()->SetPosition(aim->position() + aim->forward() * distance + aim->right() * sideways);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
        return go->AddComponent<Quovar::Enemy>();
    }
    engine::GameObject* WallAhead(float distance) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        engine::Transform* aim = player->aimStartPos();
        go->transform()->SetPosition(aim->position() + aim->forward() * distance);
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});
        return go;
    }
    // One entry per change of target, not per frame, with null for the loss of a target.
    std::vector<engine::Json> Targets() { return Trace::Values("target", "robot"); }
};

TEST(ClampAngle, KeepsAnglesInsideTheWindow) {
    struct Case {
        float in, out;
    };
    // Results stay in 0 to 360, where the window reads as 320 to 360 and 0 to 40. Angles up to 180
    // count as positive and larger ones as negative: 180 stops at 40, while 190 means -170 and
    // stops at -40, which is 320.
    for (Case c : {Case{10, 10}, Case{50, 40}, Case{350, 350}, Case{300, 320}, Case{180, 40}, Case{190, 320},
                   Case{-10, 350}, Case{-50, 320}, Case{0, 0}})
        EXPECT_FLOAT_EQ(Player::ClampAngle(c.in, -40, 40), c.out) << c.in;
}

TEST_F(PlayerTest, DragTurnsByScreenHeightAndStopsAtThePitchLimits) {
    struct Case {
        int screenHeight;
        engine::Vector2 drag;
        Vector3 euler;  // expected, from (0, 0, 0)
    };
    // The turn is 268.8 degrees per screen height: 100 px of 2688 gives 10. Dragging up 1000 px
    // would pitch to -100 and is held at -40, read back as 320. Yaw has no limit, so -370 reads as
    // 350.
    const Case cases[] = {
        {2688, {100, 0}, {0, 10, 0}},     // right turns right
        {1344, {100, 0}, {0, 20, 0}},     // half the height, twice the turn
        {2688, {0, 1000}, {320, 0, 0}},   // up past the top limit
        {2688, {0, -1000}, {40, 0, 0}},   // down past the bottom limit
        {2688, {-3700, 0}, {0, 350, 0}},  // yaw wraps freely
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(540, c.screenHeight);
        // Drags add to the current angles, so each case has to start from zero.
        Character()->SetLocalEulerAngles({0, 0, 0});
        player->ApplyDrag(c.drag);
        Vector3 e = Character()->localEulerAngles();
        EXPECT_NEAR(e.x, c.euler.x, 1e-3) << c.screenHeight << " " << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(e.y, c.euler.y, 1e-3) << c.screenHeight << " " << c.drag.x << "," << c.drag.y;
    }
    // The size is set on Screen, not on the scene, so it is set again here rather than left at the
    // last case's height.
    engine::Screen::SetSize(540, 1170);
}

TEST_F(PlayerTest, AFingerDragThroughTheRealInputPathTurnsTheCharacter) {
    engine::Screen::SetSize(540, 2688);
    Character()->SetLocalEulerAngles({0, 0, 0});
    engine::Input::InjectFingerDown(1, 270, 1300);
    engine::Input::InjectFingerMove(1, 370, 1300);  // 100 px to the right
    Frames(1);
    // The finger lifts only after a frame has handled the move; the frame after it shows that
    // lifting adds no turn.
    engine::Input::InjectFingerUp(1, 370, 1300);
    Frames(1);
    EXPECT_NEAR(Character()->localEulerAngles().y, 10, 1e-3);
    engine::Screen::SetSize(540, 1170);
}

TEST_F(PlayerTest, TargetIsTheNearestRobotUnderTheRayAndWallsHideRobots) {
    Quovar::Enemy* near = RobotAhead("Near", 5);
    RobotAhead("Far", 9);
    Frames(2);
    EXPECT_EQ(player->target(), near);
    auto* line = player->character->GetComponentInChildren<engine::LineRenderer>();
    // The beam ends on the robot's near face: 5 minus half the box depth is 4.5.
    EXPECT_NEAR((line->GetPosition(1) - player->aimStartPos()->position()).magnitude(), 4.5f, 0.05f);
    EXPECT_EQ(line->colorGradient(), player->character->lasterActif);

    engine::GameObject* wall = WallAhead(3);
    Frames(1);
    EXPECT_EQ(player->target(), nullptr);
    // A wall takes the target away but does not shorten the beam, which is drawn to full range as
    // if nothing were hit.
    EXPECT_NEAR((line->GetPosition(1) - player->aimStartPos()->position()).magnitude(), player->range(),
                1e-3);
    EXPECT_EQ(line->colorGradient(), player->aimNull);
    engine::Destroy(wall);
    Frames(2);
    EXPECT_EQ(player->target(), near);
    EXPECT_EQ(Targets(), (std::vector<engine::Json>{"Near", nullptr, "Near"}));
}

TEST_F(PlayerTest, TargetMovesFromOneRobotToAnotherInOneFrameAndIsClearedWhenDestroyed) {
    RobotAhead("A", 5);
    Quovar::Enemy* b = RobotAhead("B", 5, 3);
    Frames(2);
    Trace::Clear();
    Character()->Rotate(Vector3::up(), 31, engine::Transform::Space::World);  // swing onto B
    // Find the angle that points at B exactly.
    engine::Transform* aim = player->aimStartPos();
    // B lies atan(3 / 5), about 31 degrees, to the right. Turning the character can also move the
    // aim origin, so the bearing is measured again on each pass until the error is negligible.
    for (int i = 0; i < 4; ++i) {
        Vector3 to = (b->transform()->position() - aim->position());
        float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
        Vector3 f = aim->forward();
        float now = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
        Character()->Rotate(Vector3::up(), yaw - now, engine::Transform::Space::World);
    }
    // The whole swing happens before this frame, so the aim never samples the gap between A and B.
    Frames(1);
    EXPECT_EQ(player->target(), b);
    EXPECT_EQ(Targets(), (std::vector<engine::Json>{"B"}));  // no frame without a target between
    engine::Destroy(b->gameObject());
    Frames(2);
    EXPECT_EQ(player->target(), nullptr);
}

TEST_F(PlayerTest, LockedAndNonePressesAndThePendingCompletion) {
    RobotAhead("R", 5);
    Frames(2);
    Trace::Clear();
    // The callback is static and may still hold one from an earlier test, which would spoil the
    // check after the locked press.
    Quovar::ButtonAction::onComplete = nullptr;
    Quovar::RemoveEvent::onPressButton.Invoke(TypeRemoteButton::Nine);  // locked: haptic only
    EXPECT_EQ(Trace::Count("haptic"), 1);
    EXPECT_FALSE(Quovar::ButtonAction::onComplete);
    Frames(5);
    player->UseButton(TypeRemoteButton::None);  // None is in every set: the completion is replaced
    EXPECT_EQ(Trace::Count("haptic"), 2);
    ASSERT_TRUE(Quovar::ButtonAction::onComplete);
    Quovar::ButtonAction::Complete();
    EXPECT_FALSE(Quovar::ButtonAction::onComplete);
    EXPECT_TRUE(player->HaveButton(TypeRemoteButton::Swap | TypeRemoteButton::Power));
    EXPECT_FALSE(player->HaveButton(TypeRemoteButton::Plus));
}

TEST_F(PlayerTest, PressWithoutATargetNeverVibratesAndPlusSoundsGrow) {
    player->AddButton(TypeRemoteButton::Plus);
    EXPECT_EQ(engine::Prefs::GetString("BUTTONUNLOCK1"), "14");
    // Cleared after the unlock, so that the counts below belong to the press alone.
    Trace::Clear();
    player->UseButton(TypeRemoteButton::Plus);
    EXPECT_EQ(Trace::Count("haptic"), 0);
    EXPECT_EQ(Trace::Values("sound", "name"), (std::vector<engine::Json>{"Grow"}));
}

TEST_F(PlayerTest, PowerChargesCountDownToZeroAndPressTheKeyIn) {
    engine::Transform* key = player->character->buttonPowerObject->transform();
    engine::GameObject* marker = key->GetChild(0)->gameObject();
    auto text = [&] { return player->character->tPowerLimit->text; };
    player->ChangePowerLimit(true, 3);
    EXPECT_EQ(text(), "3/3");
    EXPECT_FALSE(marker->activeSelf());
    // With true the call sets both the maximum and the count; with false it adds to the count
    // only. Two calls of -1 therefore turn 3/3 into 1/3.
    player->ChangePowerLimit(false, -1);
    player->ChangePowerLimit(false, -1);
    EXPECT_EQ(text(), "1/3");
    EXPECT_EQ(key->localScale(), Vector3::one());
    player->ChangePowerLimit(false, -1);
    EXPECT_EQ(text(), "0/3");
    EXPECT_TRUE(marker->activeSelf());
    // The key sinks over several frames, whereas the marker appears at once.
    Frames(20);
    EXPECT_NEAR(key->localScale().z, 0.45f, 1e-4);
    player->ChangePowerLimit(false, -1);  // never below zero
    EXPECT_EQ(player->powerLimit(), 0);
    player->ChangePowerLimit(true, 0);  // a level without charges starts pressed in
    EXPECT_EQ(text(), "0/0");
}

TEST_F(PlayerTest, SkinChangeRestylesUnlockedKeysAfterATenthOfASecond) {
    // Lets the first character's own delayed restyle finish before the skin changes.
    Frames(10);
    player->ChangeSkin(catalogue->Skin[1].get());
    Frames(1);
    auto keys = player->character->GetComponentsInChildren<Quovar::ButtonId>();
    ASSERT_EQ(keys.size(), 14u);
    auto swapIcon = [&] {
        for (auto* k : keys)
            if (k->id == TypeRemoteButton::Swap) return k->GetComponentInChildren<engine::Image>(true)->color;
        // Black is neither of the expected colours, so a missing Swap key fails both checks.
        return engine::Color::black();
    };
    EXPECT_EQ(swapIcon(), engine::Color::white());  // the template look for now
    Frames(6);
    EXPECT_EQ(swapIcon(), engine::Color::blue());
    EXPECT_EQ(engine::Prefs::GetString("LASTSKIN1"), "Gold");
    EXPECT_EQ(player->character->name(), "Gold");
}

// The new remote starts from its template ("3/3", key up): it must show the level's charges at once.
TEST_F(PlayerTest, ASkinChangeKeepsTheChargeCounterAndThePressedKey) {
    Frames(10);
    player->ChangePowerLimit(true, 3);
    player->ChangePowerLimit(false, -1);
    player->ChangeSkin(catalogue->Skin[1].get());
    // No frame runs between the change and these checks, so the new remote must be right
    // immediately.
    EXPECT_EQ(player->character->tPowerLimit->text, "2/3");
    EXPECT_FALSE(player->character->buttonPowerObject->transform()->GetChild(0)->gameObject()->activeSelf());
    player->ChangePowerLimit(false, -2);
    player->ChangeSkin(catalogue->Skin[0].get());
    // The skin change puts on another character, so the key has to be looked up again.
    engine::Transform* key = player->character->buttonPowerObject->transform();
    EXPECT_EQ(player->character->tPowerLimit->text, "0/3");
    EXPECT_TRUE(key->GetChild(0)->gameObject()->activeSelf());
    // Here the key is already pressed in without the frames the animation needs: 3 - 1 - 2 leaves
    // no charge.
    EXPECT_NEAR(key->localScale().z, 0.45f, 1e-4);
}

// Start-up: a new world over the store an earlier run wrote dresses the saved skin and owns, with
// their keys lit, the buttons unlocked then.
TEST_F(PlayerTest, AFreshWorldRestoresTheStoredSkinAndUnlockedButtons) {
    player->AddButton(TypeRemoteButton::Plus | TypeRemoteButton::Five);
    player->ChangeSkin(catalogue->Skin[1].get());
    Frames(10);
    world.reset();
    // Closing and reopening the store at the same path makes the new world depend on what was
    // saved there, not on values held by the old one.
    engine::Prefs::Close();
    engine::Prefs::Open(GameFixture::data.path());
    world = std::make_unique<engine::World>();
    BuildScene(true);
    ASSERT_NE(player->character.get(), nullptr);
    EXPECT_EQ(player->character->name(), "Gold");
    // Going through the whole list also catches a button that was wrongly unlocked.
    for (TypeRemoteButton b : Quovar::AllRemoteButtons()) {
        bool owned = b == TypeRemoteButton::Swap || b == TypeRemoteButton::Power ||
                     b == TypeRemoteButton::Plus || b == TypeRemoteButton::Five;
        EXPECT_EQ(player->HaveButton(b), owned) << Quovar::ToString(b);
    }
    Frames(10);  // the new character's keys are restyled a tenth of a second after it is put on
    for (auto* key : player->character->GetComponentsInChildren<Quovar::ButtonId>())
        EXPECT_EQ(key->GetComponent<engine::MeshRenderer>()->sharedMaterial() ==
                      player->character->matActiveButton.get(),
                  player->HaveButton(key->id))
            << Quovar::ToString(key->id);
}

}  // namespace
