// Light feedback on the shipped main scene: the switch-off pitch over a streak, the hit-stop when a
// robot goes off, and the view's shake on a blast, each leaving the game as it found it.
#include "core/juice.h"

#include "core/cam.h"
#include "core/map.h"
#include "enemies/enemy.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "screens/screen_actions.h"
#include "screens/teaching.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
namespace Juice = Quovar::Juice;

namespace {

class JuiceTest : public testing_support::MainSceneFixture {
protected:
    void Play() {
        // Both settings are made before the tap, as the tap itself starts play: no teaching and no
        // advert then stands between it and the Playing state.
        Quovar::Teaching::skipForRun = true;
        AdsManager::mode = AdsMode::None;
        Tap("bPlay");
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
};

TEST_F(JuiceTest, QuickSwitchOffsRaiseThePitchStepByStepUpToItsCapAndAPauseStartsAgain) {
    // The argument is a time in seconds. The first pitch is only known to lie in a range, so the
    // expected values below build on the one returned.
    float first = Juice::SwitchOffPitch(10);
    EXPECT_GE(first, 0.8f);
    EXPECT_LE(first, 1.2f);
    float expected = first;
    // Calls at 11, 12 and so on up to 22 each come one second after the last, close enough to keep
    // the streak going.
    for (int i = 1; i <= 12; ++i) {
        expected = std::min(expected + Juice::STREAK_PITCH_STEP, Juice::STREAK_PITCH_MAX);
        EXPECT_FLOAT_EQ(Juice::SwitchOffPitch(10 + float(i) * 1.0f), expected) << i;
    }
    // Makes sure the twelve steps were enough to reach the cap, so the loop has tested it too.
    EXPECT_FLOAT_EQ(expected, Juice::STREAK_PITCH_MAX);
    // Eight seconds after the call at 22 the streak is over, and the pitch falls back to the
    // starting range.
    float afterPause = Juice::SwitchOffPitch(30);
    EXPECT_LE(afterPause, 1.2f) << "a pause ends the streak";
}

TEST_F(JuiceTest, ARobotSwitchedOffStopsGameTimeAFewFramesOnly) {
    Play();
    Frames(200);
    Quovar::Enemy* robot = game->map->GetComponentInChildren<Quovar::Enemy>();
    ASSERT_NE(robot, nullptr);
    robot->StateOff();
    // The stop begins inside StateOff itself, before another frame runs.
    EXPECT_TRUE(Juice::hitStopping());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    float frozen = engine::Time::time();
    Frames(2);
    EXPECT_EQ(engine::Time::time(), frozen) << "game time stands still";
    // Still frozen after two frames, running again after five. Game time stands still meanwhile,
    // so it cannot be what measures the stop.
    Frames(3);
    EXPECT_FALSE(Juice::hitStopping());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Time moves on only with a frame run at the restored scale.
    Frames(1);
    EXPECT_GT(engine::Time::time(), frozen);
}

TEST_F(JuiceTest, AHitStopLeavesAnAdvertsPauseAlone) {
    Play();
    // Changed only after play has begun, so that the skip button opens a rewarded advert.
    AdsManager::mode = AdsMode::Watch;
    Tap("bSkip");  // a rewarded advert: game time is held by the advert
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // With time already held, the call must not start a stop of its own: when that ended, it would
    // set the scale back to 1 under the open advert.
    Juice::HitStop();
    EXPECT_FALSE(Juice::hitStopping());
    Frames(10);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the advert still holds the time";
}

TEST_F(JuiceTest, AnAdvertOpenedDuringAHitStopGivesRunningTimeBackWhenItCloses) {
    Play();
    Frames(200);
    Quovar::Enemy* robot = game->map->GetComponentInChildren<Quovar::Enemy>();
    ASSERT_NE(robot, nullptr);
    robot->StateOff();
    ASSERT_TRUE(Juice::hitStopping());
    AdsManager::mode = AdsMode::Watch;
    // The advert opens while the scale is already 0. If it took that 0 as the value to give back,
    // the game would stay frozen after closing.
    Tap("bSkip");  // a rewarded advert opened while the hit-stop holds the time
    AdsManager* ads = Quovar::ScreenActions::Ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->rewardedVisible);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the advert holds the time";
    // Ten frames outlast the hit-stop, so its end falls while the advert is open and must not
    // start time again.
    Frames(10);
    ads->CloseAdvert();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    float closed = engine::Time::time();
    Frames(2);
    EXPECT_GT(engine::Time::time(), closed) << "the game runs on";
}

TEST_F(JuiceTest, ABlastShakesTheViewBrieflyAndLeavesItWhereItWas) {
    Play();
    engine::Transform* view = Quovar::QVBehaviour::CAM->qvCamera->transform();
    // The resting angles are taken before the blast, as the later checks compare against them.
    engine::Vector3 rest = view->localEulerAngles();
    Juice::Blast();
    Frames(3);
    engine::Vector3 shaken = view->localEulerAngles();
    // One changed axis is enough, since the other may be passing through its resting value on this
    // frame.
    EXPECT_TRUE(shaken.x != rest.x || shaken.y != rest.y);
    // The length of the shake in frames at 60 a second, with five more to let it settle.
    Frames(int(Juice::SHAKE_SECONDS * 60) + 5);
    // The small tolerance allows for rounding when the angles are read back.
    EXPECT_NEAR(view->localEulerAngles().x, rest.x, 1e-3);
    EXPECT_NEAR(view->localEulerAngles().y, rest.y, 1e-3);
}

}  // namespace
