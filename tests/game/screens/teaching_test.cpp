// The teaching of a new player on the shipped main scene: the first-level lesson on a fresh install,
// its robots waiting meanwhile, nothing once it is done, and the hand pointing at a newly owned button.
#include "screens/teaching.h"

#include "core/data_manager.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "core/step.h"
#include "core/stored_keys.h"
#include "enemies/enemy.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/object/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "player/character.h"
#include "player/player.h"
#include "player/power_menu.h"
#include "player/remote_button.h"
#include "services/ads_manager.h"
#include "services/texts.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::Teaching;
using Quovar::TypeRemoteButton;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::Texts;
using Lesson = Quovar::Teaching::Lesson;

namespace {

// Finds the scene's teaching object and adds helpers that drag and aim as a player would and read
// what is on display. Adverts are off, so Play and Retry change the state at once and no card gets
// between a tap and the lesson.
class TeachingTest : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        AdsManager::mode = AdsMode::None;
        auto all = world->scene().FindAll<Teaching>();
        teaching = all.empty() ? nullptr : all.front();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(teaching, nullptr);
    }
    // Looks at the whole hierarchy, so a hand under a hidden parent counts as hidden too.
    bool HandShown() { return teaching->hand->gameObject()->activeInHierarchy(); }
    // A hidden tip reads as an empty string, whatever text it still holds, so comparing with ""
    // checks that nothing is displayed.
    std::string Tip() { return teaching->tip->gameObject()->activeInHierarchy() ? teaching->tip->text : ""; }
    // A short drag across the middle of the screen, through the input queue.
    void Drag() {
        float cx = float(engine::Screen::width()) / 2, cy = float(engine::Screen::height()) / 2;
        // The same finger number, 7, ties the press, the moves and the release together into one
        // drag.
        engine::Input::InjectFingerDown(7, cx, cy);
        Frames(1);
        // Five moves of 4, one per frame, end at cx + 20. The release is at that same point and
        // adds no movement of its own.
        for (int i = 1; i <= 5; ++i) {
            engine::Input::InjectFingerMove(7, cx + float(i) * 4, cy);
            Frames(1);
        }
        engine::Input::InjectFingerUp(7, cx + 20, cy);
        Frames(1);
    }
    // Turns the character until its aim line passes through `target` (the drag only turns it).
    void AimAt(Quovar::Enemy* target) {
        engine::Transform* ch = player()->character->transform();
        engine::Transform* aim = player()->aimStartPos();
        // Turning the character also shifts the point the aim line starts from, so a direction
        // worked out before the turn is slightly off after it. Each round measures again from the
        // new position and the error shrinks.
        for (int round = 0; round < 6; ++round) {
            // Aims one unit above the target's origin instead of at the origin itself.
            engine::Vector3 dir =
                target->transform()->position() + engine::Vector3{0, 1, 0} - aim->position();
            // The aim's rotation as seen from the character, so that aim = character * relative.
            // Setting the character to look * inverse(relative) makes the aim equal look: the aim
            // line faces the target, even where the body does not.
            engine::Quaternion relative = engine::Quaternion::Inverse(ch->rotation()) * aim->rotation();
            ch->SetRotation(engine::Quaternion::LookRotation(dir) * engine::Quaternion::Inverse(relative));
        }
        // The player's target is read after this call, and this frame lets it follow the new
        // rotation.
        Frames(1);
    }
    // A robot that has been switched off has isEnemy false and is passed over. The result is null
    // when the current step has no active robot left, so callers check it before aiming.
    Quovar::Enemy* FirstRobot() {
        for (Quovar::Enemy* e : game->map->currentStep()->GetComponentsInChildren<Quovar::Enemy>())
            if (e->isEnemy) return e;
        return nullptr;
    }
    // How far the hand's fingertip is from the centre of the pad button, in canvas units.
    float HandToButton(TypeRemoteButton b) {
        for (Quovar::RemoteButton* r : player()->GetComponentsInChildren<Quovar::RemoteButton>()) {
            if (r->typeButton != b) continue;
            engine::Rect button, hand;
            EXPECT_TRUE(r->GetComponent<engine::RectTransform>()->GetScreenRect(button));
            EXPECT_TRUE(teaching->hand->GetScreenRect(hand));
            // The fingertip sits at 40% of the image's width and 97% of its height, not at its
            // centre: a hand of 100 by 200 at (0, 0) points at (40, 194).
            engine::Vector2 tip{hand.x + hand.width * 0.4f, hand.y + hand.height * 0.97f};
            return (tip - button.center()).magnitude();
        }
        // Without such a button on the pad the distance is huge, so a caller's check for less than
        // 60 fails instead of passing by accident.
        return 1e9f;
    }
    Teaching* teaching = nullptr;
};

TEST_F(TeachingTest, AFreshInstallIsTaughtToAimThenToPressPowerAndTheRobotsWaitMeanwhile) {
    EXPECT_FALSE(HandShown()) << "nothing on the home screen";
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(teaching->lesson(), Lesson::Aim);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Tip(), Texts::Get("teach.aim"));
    float x0 = teaching->hand->anchoredPosition.x;
    Frames(30);
    EXPECT_NE(teaching->hand->anchoredPosition.x, x0) << "the hand drags across the screen";

    // An idle new player: half a minute later the level still runs, the robots still wait.
    Frames(60 * 30);
    ASSERT_EQ(game->state(), Game::States::Playing) << "an idle new player is not beaten on level 1";
    EXPECT_EQ(teaching->lesson(), Lesson::Aim) << "the aim line resting on a robot teaches nothing";

    // The lesson moves on only for a player who has dragged: the idle wait above left it at Aim.
    // The drag therefore comes before AimAt, which turns the character without any input.
    Drag();
    Quovar::Enemy* robot = FirstRobot();
    ASSERT_NE(robot, nullptr);
    AimAt(robot);
    ASSERT_EQ(player()->target(), robot);
    Frames(1);
    EXPECT_EQ(teaching->lesson(), Lesson::Power);
    EXPECT_EQ(Tip(), Texts::Get("teach.power"));
    EXPECT_LT(HandToButton(TypeRemoteButton::Power), 60.0f) << "the hand points at the Power button";

    // Ten seconds without a press show that the robots wait through the Power lesson as well as
    // the Aim one.
    Frames(60 * 10);
    EXPECT_EQ(game->state(), Game::States::Playing);
    // Aims afresh after the wait, so that the press acts on this same robot.
    AimAt(robot);
    Tap("bPower");  // the press works as without the teaching: the robot goes off
    EXPECT_FALSE(robot->isEnemy);
    // One press costs one unit of the limit.
    EXPECT_EQ(player()->powerLimit(), player()->powerLimitMax() - 1);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(teaching->lesson(), Lesson::None);
    // The flag is static and so holds for all steps at once; the press that ends the lesson must
    // release it.
    EXPECT_FALSE(Quovar::Step::holdRobots);
    EXPECT_FALSE(data()->GetBool(Quovar::StoredKeys::LESSON_DONE)) << "done only once the level is won";
    game->Win();
    Frames(2);
    EXPECT_TRUE(data()->GetBool(Quovar::StoredKeys::LESSON_DONE)) << "remembered in the store";
}

// The first Power press ends the pointing, but a level lost after it is played again with the lesson.
TEST_F(TeachingTest, ALessonFollowedOnALostLevelIsGivenAgainOnTheRetry) {
    Tap("bPlay");
    Drag();
    Quovar::Enemy* robot = FirstRobot();
    ASSERT_NE(robot, nullptr);
    AimAt(robot);
    Frames(1);
    ASSERT_EQ(teaching->lesson(), Lesson::Power);
    Tap("bPower");
    ASSERT_EQ(teaching->lesson(), Lesson::None);
    game->Lose();
    Frames(2);
    EXPECT_FALSE(data()->GetBool(Quovar::StoredKeys::LESSON_DONE));
    Tap("bRetry");
    ASSERT_EQ(game->state(), Game::States::Home);
    // Checked while still on the home screen: the hold has to be in place before Play starts the
    // level again.
    EXPECT_TRUE(Quovar::Step::holdRobots) << "the retried level's robots wait for the lesson again";
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(teaching->lesson(), Lesson::Aim);
    EXPECT_TRUE(HandShown());
}

// Only a button the player did not own from the start is announced as new: Swap never is, and Power,
// for a player who skipped its lesson, gets the lesson rather than "New button!".
TEST_F(TeachingTest, OnlyNewlyOwnedButtonsAreAnnounced) {
    // added is the button given on the home screen, None for no gift; pointed and tip are what
    // Play should then show. The expected lesson follows from pointed: None means no lesson,
    // anything else Lesson::Button.
    struct Case {
        const char* what;
        bool lessonDone;
        TypeRemoteButton added;
        TypeRemoteButton pointed;
        std::string tip;
    };
    const Case cases[] = {
        {"the starting set, Power taught", true, TypeRemoteButton::None, TypeRemoteButton::None, ""},
        {"a new button", true, TypeRemoteButton::Plus, TypeRemoteButton::Plus,
         Texts::Format("teach.button", {{"prize", Quovar::PowerMenu::Prize(TypeRemoteButton::Plus)}})},
        {"the first level skipped", false, TypeRemoteButton::None, TypeRemoteButton::Power,
         Texts::Get("teach.power")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data()->SetBool(Quovar::StoredKeys::LESSON_DONE, c.lessonDone);
        // The value is a set of bits, one for each button. Swap's bit is left out even where the
        // lesson is done, so the first case also shows that an unrecorded starting button goes
        // unannounced.
        data()->SetInt(Quovar::StoredKeys::TAUGHT_BUTTONS, c.lessonDone ? int(TypeRemoteButton::Power) : 0);
        // Level 2 is past the first-level lesson, which leaves pointing at a button as the only
        // teaching to expect. The values are stored before the visit home because the map is set
        // up from them there.
        data()->SetInt(Quovar::StoredKeys::LEVEL, 2);
        game->SetState(Game::States::Home);
        Frames(2);
        // Given before Play, so the button is already owned when the level starts and is announced
        // then.
        if (c.added != TypeRemoteButton::None) player()->AddButton(c.added);
        Tap("bPlay");
        ASSERT_EQ(game->state(), Game::States::Playing);
        Frames(2);
        EXPECT_EQ(teaching->pointedButton(), c.pointed);
        EXPECT_EQ(teaching->lesson(), c.pointed == TypeRemoteButton::None ? Lesson::None : Lesson::Button);
        EXPECT_EQ(Tip(), c.tip);
        Restart();  // a fresh owned set for the next case
        // Restart builds the scene again, so the pointer found earlier no longer serves and is
        // looked up anew.
        auto all = world->scene().FindAll<Teaching>();
        ASSERT_FALSE(all.empty());
        teaching = all.front();
    }
}

TEST_F(TeachingTest, OnceTheLessonIsDoneNothingIsTaughtAndTheRobotsComeAtOnce) {
    data()->SetBool(Quovar::StoredKeys::LESSON_DONE, true);
    // With both starting buttons recorded as taught, neither the lesson nor a button has a reason
    // to bring up the hand.
    data()->SetInt(Quovar::StoredKeys::TAUGHT_BUTTONS, int(TypeRemoteButton::Power | TypeRemoteButton::Swap));
    Tap("bPlay");
    // Idles for up to 20 s and stops at the loss. The hand is checked on each frame, as even a
    // brief showing would be wrong.
    for (int i = 0; i < 60 * 20 && game->state() == Game::States::Playing; ++i) {
        EXPECT_FALSE(HandShown());
        // Ends the loop at the first failure, which would otherwise be reported again for each
        // remaining frame.
        if (HandShown()) break;
        Frames(1);
    }
    EXPECT_EQ(game->state(), Game::States::Lose) << "a player already taught is beaten by idling";
}

TEST_F(TeachingTest, SkippedForTheRunNothingIsShownAndNothingWaits) {
    // Set before Play, so it is in force from the start of the level.
    Teaching::skipForRun = true;
    Tap("bPlay");
    Frames(2);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(Quovar::Step::holdRobots);
    // Twenty idle seconds are enough to lose once nothing holds the robots; under the lesson a
    // player survives thirty.
    Frames(60 * 20);
    EXPECT_EQ(game->state(), Game::States::Lose);
    EXPECT_FALSE(data()->GetBool(Quovar::StoredKeys::LESSON_DONE)) << "skipping is not completing";
}

TEST_F(TeachingTest, ANewlyOwnedButtonIsPointedAtUntilItsFirstUse) {
    data()->SetBool(Quovar::StoredKeys::LESSON_DONE, true);
    data()->SetInt(Quovar::StoredKeys::TAUGHT_BUTTONS, int(TypeRemoteButton::Power | TypeRemoteButton::Swap));
    data()->SetInt(Quovar::StoredKeys::LEVEL, 4);
    game->SetState(Game::States::Home);  // the level 4 map
    Frames(2);
    player()->AddButton(TypeRemoteButton::Plus);
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(teaching->lesson(), Lesson::Button);
    EXPECT_EQ(teaching->pointedButton(), TypeRemoteButton::Plus);
    // The tip is a sentence with the button's name filled in, so it is searched for the name and
    // not compared whole.
    EXPECT_NE(Tip().find(Texts::Get("button.Plus.name")), std::string::npos) << Tip();
    EXPECT_LT(HandToButton(TypeRemoteButton::Plus), 60.0f);
    Tap("bPlus");
    EXPECT_EQ(teaching->lesson(), Lesson::None);
    EXPECT_FALSE(HandShown());
    // The mask picks out the bit of Plus alone, as those of Power and Swap were set at the start.
    EXPECT_FALSE(data()->GetInt(Quovar::StoredKeys::TAUGHT_BUTTONS) & int(TypeRemoteButton::Plus))
        << "taught only once the level is won";
    game->Win();
    Frames(2);
    EXPECT_TRUE(data()->GetInt(Quovar::StoredKeys::TAUGHT_BUTTONS) & int(TypeRemoteButton::Plus));
}

// "New button!" waits for a quiet moment: a button earned in the middle of a fight is announced as the
// next step starts, not while its robots come.
TEST_F(TeachingTest, AButtonOwnedMidFightIsAnnouncedAtTheNextStepsStart) {
    data()->SetBool(Quovar::StoredKeys::LESSON_DONE, true);
    data()->SetInt(Quovar::StoredKeys::TAUGHT_BUTTONS, int(TypeRemoteButton::Power | TypeRemoteButton::Swap));
    data()->SetInt(Quovar::StoredKeys::LEVEL, 4);
    game->SetState(Game::States::Home);
    Frames(2);
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    Quovar::Step* first = game->map->currentStep();
    ASSERT_NE(first, nullptr);
    // The button must arrive once the fight is on, so this waits up to 5 s for the step's robots
    // to wake.
    for (int i = 0; i < 60 * 5 && !first->awake(); ++i)
        Frames(1);
    ASSERT_TRUE(first->awake()) << "the first step's robots never woke";
    player()->AddButton(TypeRemoteButton::Plus);
    // Half a second in which an announcement made too early would show itself.
    Frames(30);
    EXPECT_EQ(teaching->lesson(), Lesson::None) << "announced in the middle of the fight";
    EXPECT_EQ(Tip(), "");
    // Ends the step directly, so no robot has to be beaten to reach the next one.
    first->EndStep();
    for (int i = 0; i < 60 * 3 && teaching->lesson() != Lesson::Button; ++i)
        Frames(1);
    EXPECT_EQ(teaching->lesson(), Lesson::Button) << "not announced as the next step started";
    EXPECT_EQ(teaching->pointedButton(), TypeRemoteButton::Plus);
    // The old step's pointer was kept for this comparison, which ties the announcement to the step
    // after it.
    ASSERT_NE(game->map->currentStep(), first);
    EXPECT_FALSE(game->map->currentStep()->awake()) << "shown while the character jumps in";
}

TEST_F(TeachingTest, AfterASkinChangeTheHandPointsAtTheNewRemotesButton) {
    data()->SetBool(Quovar::StoredKeys::LESSON_DONE, true);
    data()->SetInt(Quovar::StoredKeys::TAUGHT_BUTTONS, int(TypeRemoteButton::Power | TypeRemoteButton::Swap));
    data()->SetInt(Quovar::StoredKeys::LEVEL, 4);
    game->SetState(Game::States::Home);
    Frames(2);
    player()->AddButton(TypeRemoteButton::Plus);
    Tap("bPlay");
    ASSERT_EQ(teaching->pointedButton(), TypeRemoteButton::Plus);
    // Leaves the level without winning it, so Plus is not recorded as taught and has to be pointed
    // at again on the next Play.
    game->SetState(Game::States::Home);
    Frames(2);
    player()->ChangeSkin(Quovar::QVBehaviour::RESOURCESMANAGER->Skin[1].get());
    Frames(10);
    Tap("bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(teaching->lesson(), Lesson::Button);
    EXPECT_EQ(teaching->pointedButton(), TypeRemoteButton::Plus);
    // HandToButton searches the pad anew, so the distance is measured to the button of the remote
    // now in hand; a hand still placed for the former remote could miss it.
    EXPECT_LT(HandToButton(TypeRemoteButton::Plus), 60.0f);
}

}  // namespace
