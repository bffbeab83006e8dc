/*
 * Drives pan gestures and key state through injected input and checks what a frame makes of it.
 * Injected events wait in a queue until World::RunFrame, whose input phase hands them to gestures
 * and key queries before time advances. The pan tests collect each stateUpdated call in a
 * PanRecorder and compare the whole list, so a missing or extra update fails as well as a wrong
 * delta.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

using engine::PanGesture;
using engine::Input::InjectFingerDown;
using engine::Input::InjectFingerMove;
using engine::Input::InjectFingerUp;
using State = engine::PanGesture::State;

namespace {

using testing_support::kFrame;

struct Update {
    State state;
    float dx, dy;
    bool operator==(const Update&) const = default;
};
// Lets a failed comparison print readable updates; it sits in the same namespace as Update so that
// argument-dependent lookup finds it. The state prints as its number.
std::ostream& operator<<(std::ostream& o, const Update& u) {
    return o << "{" << int(u.state) << ", " << u.dx << ", " << u.dy << "}";
}

// Registers a pan and stores each update it reports. The callback captures this, so a recorder
// must stay where it was built: a copy or a move would leave the callback writing to the old
// object.
struct PanRecorder {
    std::shared_ptr<PanGesture> pan = std::make_shared<PanGesture>();
    std::vector<Update> updates;
    explicit PanRecorder(float threshold) {
        // Set before the gesture is registered, so no input can reach it with another threshold.
        pan->minMovement = threshold;
        pan->stateUpdated.Subscribe([this](PanGesture& g) {
            updates.push_back({g.state(), g.deltaPosition().x, g.deltaPosition().y});
        });
        engine::Gestures::Add(pan);
    }
};

// Runs a table of finger scripts, each against its expected list of updates. With two fingers the
// pan follows their centroid: x 100 and 300 give 200, and moving the second to 400 gives 250, a
// delta of 50. When one of two fingers lifts, the centroid jumps to the other finger, but that
// jump must not be reported: in the last-finger case the next delta is 320 - 300 = 20.
TEST(PanGesture, UpdatesAndDeltas) {
    // Window pixels, y down: moving down the window is a negative y delta.
    struct Act {
        char kind;  // d(own) m(ove) u(p) c(ancel all)
        int finger;
        float x, y;
    };
    struct Case {
        const char* name;
        float threshold;
        std::vector<Act> acts;
        std::vector<Update> expected;
    };
    const Case cases[] = {
        {"first movement of 100 px gives one Changed of 100 px",
         0,
         {{'d', 0, 100, 500}, {'m', 0, 200, 500}},
         {{State::Began, 0, 0}, {State::Changed, 100, 0}}},
        {"later movements give their own delta, y up; lifting ends",
         0,
         {{'d', 0, 100, 500}, {'m', 0, 200, 500}, {'m', 0, 200, 530}, {'u', 0, 200, 530}},
         {{State::Began, 0, 0}, {State::Changed, 100, 0}, {State::Changed, 0, -30}, {State::Ended, 0, 0}}},
        {"a threshold holds the pan until the fingers have gone that far, then reports all of it",
         50,
         {{'d', 0, 100, 500}, {'m', 0, 130, 500}, {'m', 0, 160, 500}},
         {{State::Began, 0, 0}, {State::Changed, 60, 0}}},
        {"lifting before the threshold gives nothing",
         50,
         {{'d', 0, 100, 500}, {'m', 0, 130, 500}, {'u', 0, 130, 500}},
         {}},
        {"two fingers move their centroid",
         0,
         {{'d', 0, 100, 500}, {'d', 1, 300, 500}, {'m', 1, 400, 500}},
         {{State::Began, 0, 0}, {State::Changed, 50, 0}}},
        {"a pan ends only when the last finger lifts",
         0,
         {{'d', 0, 100, 500},
          {'d', 1, 300, 500},
          {'m', 0, 110, 500},
          {'u', 0, 110, 500},
          {'m', 1, 320, 500},
          {'u', 1, 320, 500}},
         {{State::Began, 0, 0}, {State::Changed, 5, 0}, {State::Changed, 20, 0}, {State::Ended, 0, 0}}},
        {"losing the fingers cancels",
         0,
         {{'d', 0, 100, 500}, {'m', 0, 120, 500}, {'c', 0, 0, 0}},
         {{State::Began, 0, 0}, {State::Changed, 20, 0}, {State::Cancelled, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some scripts end with a finger still down and the next one presses finger 0 again, so
        // each case gets a world of its own.
        engine::World world;
        PanRecorder rec(c.threshold);
        for (const Act& a : c.acts) {
            switch (a.kind) {
                case 'd':
                    InjectFingerDown(a.finger, a.x, a.y);
                    break;
                case 'm':
                    InjectFingerMove(a.finger, a.x, a.y);
                    break;
                case 'u':
                    InjectFingerUp(a.finger, a.x, a.y);
                    break;
                // Stands for 'c', which ignores the finger and the coordinates in its row.
                default:
                    engine::Input::InjectCancelAllFingers();
                    break;
            }
        }
        // One frame handles the whole script. Moves queued together still give one Changed each,
        // as the expected lists show, so they are not merged into a single delta.
        world.RunFrame(kFrame);
        EXPECT_EQ(rec.updates, c.expected);
    }
}

TEST(PanGesture, InjectedInputTakesEffectInTheInputPhaseBeforeTimeAdvances) {
    engine::World world;
    // Brings the frame count to 1, so the next frame can tell input handled before the count
    // advances (1) from input handled after it (2).
    world.RunFrame(kFrame);
    PanRecorder rec(0);
    // A value no frame count takes, so a callback that never ran cannot pass.
    int64_t seenFrame = -1;
    rec.pan->stateUpdated.Subscribe([&](PanGesture&) { seenFrame = engine::Time::frameCount(); });
    // Finger 3 is an id, not an index: below it is read back as fingers()[0].
    InjectFingerDown(3, 10, 10);
    InjectFingerMove(3, 20, 10);
    EXPECT_TRUE(rec.updates.empty());
    EXPECT_EQ(engine::Input::touchCount(), 0);
    world.RunFrame(kFrame);
    EXPECT_EQ(rec.updates.size(), 2u);
    EXPECT_EQ(seenFrame, 1);  // still the previous frame's count: time had not advanced yet
    // Asserted rather than expected, because the next check indexes the list.
    ASSERT_EQ(engine::Input::touchCount(), 1);
    // Fingers read back in screen pixels, y up.
    EXPECT_EQ(engine::Input::fingers()[0].position,
              (engine::Vector2{20, float(engine::Screen::height()) - 10}));
}

// Follows one key through press, hold and release. GetKeyDown and GetKeyUp hold for the single
// frame that handled the event, while GetKey holds from the press until the release is handled.
TEST(Keys, DownUpAndHeldFollowTheFrames) {
    using engine::KeyCode;
    using namespace engine::Input;
    engine::World world;
    InjectKeyDown(KeyCode::J);
    world.RunFrame(kFrame);
    EXPECT_TRUE(GetKeyDown(KeyCode::J));
    EXPECT_TRUE(GetKey(KeyCode::J));
    EXPECT_FALSE(GetKeyDown(KeyCode::H));
    world.RunFrame(kFrame);
    EXPECT_FALSE(GetKeyDown(KeyCode::J));
    EXPECT_TRUE(GetKey(KeyCode::J));
    InjectKeyUp(KeyCode::J);
    world.RunFrame(kFrame);
    EXPECT_TRUE(GetKeyUp(KeyCode::J));
    EXPECT_FALSE(GetKey(KeyCode::J));

    // A press and a release within one frame still count as a press.
    InjectKeyDown(KeyCode::G);
    InjectKeyUp(KeyCode::G);
    world.RunFrame(kFrame);
    // Both edges show in the same frame although the key ends up not held, so code that polls once
    // per frame does not miss a quick tap.
    EXPECT_TRUE(GetKeyDown(KeyCode::G));
    EXPECT_TRUE(GetKeyUp(KeyCode::G));
    EXPECT_FALSE(GetKey(KeyCode::G));
}

}  // namespace
