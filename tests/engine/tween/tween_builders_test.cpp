// What each builder does to its value over a whole run: jumps, punches, shakes, rotations, To.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

namespace engine {
namespace {

using testing_support::kFrame;

// Runs frames until the tween ends (at most `maxFrames`), sampling `sample` after each.
template <class F>
int RunToEnd(World& world, Tween tween, F sample, int maxFrames = 2000) {
    // The frame limit keeps an endless tween from hanging the test; a result equal to maxFrames
    // can mean that it never ended.
    int frames = 0;
    while (tween.IsActive() && frames < maxFrames) {
        world.RunFrame(kFrame);
        // Also runs after the frame in which the tween ends, so the last sample holds the final
        // value.
        sample();
        ++frames;
    }
    return frames;
}

// Counts each fall that follows a rise: 0, 1, 2, 1, 0, 1, 0 gives 2. Equal neighbours change
// nothing, so a flat top counts once, and a final rise without a fall is not counted.
int CountPeaks(const std::vector<float>& ys) {
    int peaks = 0;
    bool rising = false;
    for (size_t i = 1; i < ys.size(); ++i) {
        if (ys[i] > ys[i - 1]) rising = true;
        if (ys[i] < ys[i - 1] && rising) {
            ++peaks;
            rising = false;
        }
    }
    return peaks;
}

TEST(TweenJump, EndsExactlyOnTheEndPointAfterOneArcPerJump) {
    struct Case {
        int jumps;
        Ease ease;
    };
    for (Case c : {Case{1, Ease::OutQuad}, Case{3, Ease::OutQuad}, Case{8, Ease::Linear}}) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps");
        World world;
        Transform* t = GameObject::Create("Character")->transform();
        // No coordinate is zero and the end is higher than the start, so the arcs ride on a
        // sloping line and exact arrival is not a matter of round numbers.
        const Vector3 start{1.3f, 0.5f, 2.1f}, end{5.7f, 2.25f, -3.1f};
        t->SetPosition(start);
        bool done = false;
        Tween jump = Tweens::Jump(t, end, 4, c.jumps, 2).SetEase(c.ease).OnComplete([&] { done = true; });
        std::vector<float> ys{start.y};
        float highest = start.y;
        int frames = RunToEnd(world, jump, [&] {
            ys.push_back(t->position().y);
            highest = std::max(highest, t->position().y);
        });
        // Two seconds at 60 frames per second, whatever the number of jumps: the duration covers
        // the whole run, not one arc.
        EXPECT_EQ(frames, 120);
        EXPECT_TRUE(done);
        EXPECT_EQ(t->position(), end);
        EXPECT_EQ(CountPeaks(ys), c.jumps);
        EXPECT_GT(highest, start.y + 4 - 0.1f);  // each arc rises jumpPower above the line
        // The line itself climbs from 0.5 to 2.25, so the highest sample must lie between 4.4 and
        // 6.26.
        EXPECT_LT(highest, end.y + 4 + 0.01f);
    }
}

TEST(TweenJump, LinearHopsAreEvenlySpacedAndHorizontalTravelIsLinear) {
    World world;
    Transform* t = GameObject::Create("Dancer")->transform();
    // Eight hops in 4 s take 30 frames each.
    Tween hops = Tweens::Jump(t, {8, 0, 0}, 1, 8, 4).SetEase(Ease::Linear);
    std::vector<float> ys{0};
    RunToEnd(world, hops, [&] { ys.push_back(t->position().y); });
    for (int hop = 0; hop < 8; ++hop) {
        // Entry 0 is the start height, so the index equals the number of frames run: hop 2 peaks
        // at entry 75 and lands at entry 90.
        EXPECT_NEAR(ys[size_t(hop * 30 + 15)], 1, 1e-4) << "top of hop " << hop;
        EXPECT_NEAR(ys[size_t(hop * 30 + 30)], 0, 1e-4) << "landing of hop " << hop;
    }
    EXPECT_EQ(t->position(), Vector3(8, 0, 0));
}

TEST(TweenJump, SnappingRoundsTheWayButNotTheEnd) {
    World world;
    Transform* t = GameObject::Create("Block")->transform();
    Tween jump = Tweens::LocalJump(t, {4.5f, 0, 2.25f}, 3, 2, 1, true);
    bool allWhole = true;
    RunToEnd(world, jump, [&] {
        Vector3 p = t->localPosition();
        // The ending frame is left out because the tween is no longer active there and the
        // position is already the unrounded end point.
        if (jump.IsActive())
            allWhole = allWhole && p.x == std::round(p.x) && p.y == std::round(p.y) && p.z == std::round(p.z);
    });
    EXPECT_TRUE(allWhole);
    EXPECT_EQ(t->localPosition(), Vector3(4.5f, 0, 2.25f));
}

TEST(TweenPunchAndShake, LeaveTheStartValueAndComeBackToIt) {
    World world;
    Transform* t = GameObject::Create("Reward")->transform();
    t->SetLocalScale({2, 2, 2});
    t->SetLocalEulerAngles({0, 30, 0});
    const Quaternion startRotation = t->localRotation();
    Tween punch = Tweens::PunchScale(t, {0.1f, 0.2f, 0.1f}, 1);
    Tween shake = Tweens::ShakeRotation(t, 1, Vector3{0, 0, 45});
    float maxScale = 2, minScale = 2, maxAngle = 0;
    // Punch and shake both last 1 s, so stepping until the punch ends also finishes the shake, and
    // one loop can sample both.
    RunToEnd(world, punch, [&] {
        maxScale = std::max(maxScale, t->localScale().y);
        minScale = std::min(minScale, t->localScale().y);
        maxAngle = std::max(maxAngle, Quaternion::Angle(startRotation, t->localRotation()));
    });
    EXPECT_FALSE(shake.IsActive());
    EXPECT_GT(maxScale, 2.1f);
    // The start scale of 2 plus the punch of 0.2 on y is the ceiling; the small margin is for
    // rounding.
    EXPECT_LE(maxScale, 2.2f + 1e-4f);
    EXPECT_LT(minScale, 1.95f);  // elasticity 1 swings below the start
    EXPECT_GT(maxAngle, 15);
    EXPECT_LE(maxAngle, 45 + 1e-3f);
    // Compared exactly: the start values have to be restored, since a small remainder would build
    // up when the effects are repeated.
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(t->localRotation(), startRotation);
    EXPECT_EQ(t->localEulerAngles(), Vector3(0, 30, 0));
}

TEST(TweenPunchAndShake, ShakesRepeatUnderTheSameSeed) {
    // Each call builds and destroys its own World, so the seed is the one thing that differs
    // between recordings.
    auto record = [](uint32_t seed) {
        World world(WorldDef{.seed = seed});
        Transform* t = GameObject::Create("Icon")->transform();
        Tweens::ShakeRotation(t, 1, 30.0f).SetLoops(-1);
        std::vector<float> zs;
        // Ninety frames pass the end of the first 1 s loop, so the comparison also takes in half
        // of the second one.
        for (int i = 0; i < 90; ++i) {
            world.RunFrame(kFrame);
            zs.push_back(t->localRotation().z);
        }
        return zs;
    };
    EXPECT_EQ(record(7), record(7));
    EXPECT_NE(record(7), record(8));
}

TEST(TweenRotate, EndsOnTheRequestedAngles) {
    World world;
    Transform* parent = GameObject::Create("Parent")->transform();
    // With a turned parent, local and world rotation differ, so mixing up the two builders would
    // show.
    parent->SetLocalEulerAngles({0, 90, 0});
    Transform* t = GameObject::Create("Child", parent)->transform();
    Tween local = Tweens::LocalRotate(t, {10, 200, 0}, 0.5f);
    RunToEnd(world, local, [] {});
    EXPECT_EQ(t->localEulerAngles(), Vector3(10, 200, 0));

    Tween global = Tweens::Rotate(t, {0, 45, 0}, 0.5f);
    RunToEnd(world, global, [] {});
    // The world rotation is combined with the parent's 90 degrees, so it is compared by angle with
    // a tolerance and not exactly.
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 45, 0)), 1e-2f);
}

TEST(TweenTo, DrivesAnyValueThroughGetterAndSetter) {
    World world;
    GameObject* gauge = GameObject::Create("Gauge");
    float fill = 0.25f;
    Vector3 point{1, 1, 1};
    Color tint = Color::white();
    // No ease is set here, so this one runs with the default curve.
    Tween a = Tweens::To(
        gauge, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1);
    Tweens::To(
        gauge, [&] { return point; }, [&](Vector3 v) { point = v; }, Vector3{0, 2, 4}, 1)
        .SetEase(Ease::Linear);
    // A null target is accepted here: the tween runs through its getter and setter without being
    // tied to an object.
    Tweens::To(
        nullptr, [&] { return tint; }, [&](Color c) { tint = c; }, Color::clear(), 1)
        .SetEase(Ease::InQuad);
    for (int i = 0; i < 30; ++i)
        world.RunFrame(kFrame);
    EXPECT_NEAR(fill, 0.25f + 0.75f * 0.75f, 1e-3);  // OutQuad at half time is 0.75
    EXPECT_NEAR(point.z, 2.5f, 1e-3);
    // InQuad at half time is 0.25, so alpha has gone a quarter of the way from 1 to 0.
    EXPECT_NEAR(tint.a, 0.75f, 1e-3);
    RunToEnd(world, a, [] {});
    // The loop above watches the first tween alone; one more frame gives the other two room to
    // finish.
    world.RunFrame(kFrame);
    EXPECT_EQ(fill, 1);
    EXPECT_EQ(point, Vector3(0, 2, 4));
    EXPECT_EQ(tint, Color::clear());
}

TEST(TweenTo, DrivesAMemberOfItsTargetAndEndsWithIt) {
    World world;
    GameObject* go = GameObject::Create("Gauge");
    auto* gauge = go->AddComponent<Image>();
    gauge->fillAmount = 0;
    Tween fill = Tweens::To(gauge, &Image::fillAmount, 1, 1).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i)
        world.RunFrame(kFrame);
    EXPECT_NEAR(gauge->fillAmount, 0.5f, 1e-3);
    EXPECT_TRUE(Tweens::IsTweening(gauge));
    // The tween's target is the Image, not the object, yet destroying the object must end it
    // because the component goes too.
    Destroy(go);
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    EXPECT_FALSE(fill.IsActive());
}

TEST(TweenBuilders, MissingTargetIsReportedAndMakesNoTween) {
    World world;
    LogCapture log;
    // The builder returns a dead handle, and the chained setters have to accept it without effect.
    Tween t = Tweens::MoveX(nullptr, 1, 1).SetLoops(-1).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error, "[TWEEN] MoveX"), 1);
    EXPECT_EQ(Tweens::Kill(static_cast<Object*>(nullptr)), 0);
}

TEST(TweenDelayedCall, RunsOnceUnlessItsTargetDies) {
    World world;
    GameObject* owner = GameObject::Create("Owner");
    GameObject* doomed = GameObject::Create("Doomed");
    int ownerCalls = 0, doomedCalls = 0;
    Tweens::DelayedCall(owner, 0.5f, [&] { ++ownerCalls; });
    Tweens::DelayedCall(doomed, 0.5f, [&] { ++doomedCalls; });
    Destroy(doomed);
    // 29 frames are one short of 0.5 s, so the call must not have happened yet.
    for (int i = 0; i < 29; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(ownerCalls, 0);
    for (int i = 0; i < 30; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

}  // namespace
}  // namespace engine
