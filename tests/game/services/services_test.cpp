/*
 * Exercises the sound, vibration, advert and level-reporting services on their own, without the
 * game's screens. A test calls a service, lets frames of 1/60 s pass and reads the outcome from
 * the trace, the stored values, the log or the service itself. The first interstitial request
 * after launch calls back without a card, so a test that needs a card makes one request
 * beforehand. Two clocks matter: an interstitial's card and the interval after it run on real
 * time, while game time stands still under a visible card.
 */
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "support/game_fixture.h"
#include "support/service_layer.h"

using engine::Trace;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

// The services are a member, so each test starts with a newly built layer and changed settings do
// not carry over.
class ServicesTest : public testing_support::GameFixture {
protected:
    ServicesTest() { engine::AudioSystem::SetHeadless(true); }
    testing_support::ServiceLayer s = testing_support::BuildServiceLayer();

    // Counts plays recorded in the trace, so a request that was throttled or refused adds nothing.
    int Sounds(const std::string& name) {
        int n = 0;
        for (auto& v : Trace::Values("sound", "name"))
            if (v == name) ++n;
        return n;
    }
};

TEST_F(ServicesTest, EffectThrottleAndHapticThrottle) {
    struct Case {
        const char* what;
        double secondsBetween;  // 0: the same frame
        int expected;
    };
    for (const Case& c : {Case{"same frame", 0, 1}, Case{"after the delta", 0.05, 2}}) {
        Trace::Clear();
        s.sound->PlayEffect("Win", 1, "", 0.03f);
        s.vibration->HeavyImpact(0.03f, "");
        // For 0.05 s this is 3 + 1 = 4 frames, about 0.067 s and well past the delta of 0.03 s.
        // The extra frame also makes up for a product cut down by the conversion to int.
        if (c.secondsBetween > 0) Frames(int(c.secondsBetween * 60) + 1);
        s.sound->PlayEffect("Win", 1, "", 0.03f);
        s.vibration->HeavyImpact(0.03f, "");
        EXPECT_EQ(Sounds("Win"), c.expected) << c.what;
        EXPECT_EQ(Trace::Count("haptic"), c.expected) << c.what;
        // Keeps the cases apart, so the last request of one does not throttle the first of the
        // next.
        Frames(10);
    }
}

TEST_F(ServicesTest, SettingOrConfigurationOffCreatesNoChannel) {
    // This flips the setting instead of assigning it, so it means off only because a new layer
    // starts with sound on.
    s.settings->ToggleSoundEffect();  // off
    s.sound->PlayEffect("Win", 1, "", 0.03f);
    EXPECT_TRUE(s.sound->channels().empty());
    s.settings->ToggleSoundEffect();  // on again
    // The player's setting is on again by now, so only the configuration can be what keeps the
    // effect silent.
    s.config->SoundEffect = false;
    s.sound->PlayEffect("Win", 1, "", 0.03f);
    EXPECT_TRUE(s.sound->channels().empty());
    EXPECT_EQ(Sounds("Win"), 0);
}

TEST_F(ServicesTest, HapticsNeedBothTheSettingAndTheConfigurationSwitch) {
    struct Case {
        bool setting, config;
        int felt;
    };
    for (Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::string("setting ") + (c.setting ? "on" : "off") + ", configuration " +
                     (c.config ? "on" : "off"));
        // The setting carries over from the case before and can only be flipped, so it is compared
        // first.
        if (s.settings->GetVibration() != c.setting) s.settings->ToggleVibration();
        s.config->Vibration = c.config;
        Trace::Clear();
        Frames(3);  // past every throttle
        s.vibration->SoftImpact(0.03f, "");
        s.vibration->LightImpact(0.03f, "");
        s.vibration->HeavyImpact(0.03f, "");
        // Three impacts are asked for, so the count is 3 or 0. Three in a single frame also shows
        // that the different kinds do not throttle one another.
        EXPECT_EQ(Trace::Count("haptic"), 3 * c.felt);
    }
}

// An interstitial closes and restarts the countdown of InterstitialInterval seconds of real time: a
// request before it runs out shows nothing and goes on at once, one after it shows the card again,
// also while the game's time scale is 0.
TEST_F(ServicesTest, InterstitialsAreSpacedByTheInterval) {
    testing_support::PaceByIntervalOnly(*s.config, 5);
    int calls = 0;
    auto request = [&] { s.ads->ShowInterstitial([&] { ++calls; }); };
    request();  // the first after launch never shows
    EXPECT_EQ(calls, 1);
    request();
    ASSERT_TRUE(s.ads->interstitialVisible) << "the countdown starts run out";
    for (int i = 0; i < 60 * 5 && s.ads->interstitialVisible; ++i)
        Frames(1);
    ASSERT_FALSE(s.ads->interstitialVisible);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(s.ads->interstitialCountdown(), 5, 0.05f);

    Frames(60 * 4);  // 4 s of 5
    request();
    EXPECT_FALSE(s.ads->interstitialVisible);
    EXPECT_EQ(calls, 3) << "too early: no advert, the action at once";

    engine::Time::SetTimeScale(0);  // real time counts on while the game is paused
    // 62 frames, about 1.03 s, use up the last second of the five. The refused request above must
    // not have restarted the countdown, or this would be too short.
    Frames(60 + 2);
    engine::Time::SetTimeScale(1);
    request();
    EXPECT_TRUE(s.ads->interstitialVisible) << "the interval has run out";
    EXPECT_EQ(calls, 3);
    // Four seconds outlast the card, and its closing makes the fourth call.
    Frames(60 * 4);
    EXPECT_EQ(calls, 4);
}

// The shipped pacing: nothing in a new player's first three levels or first three minutes, then at
// most one per 100 s of real time with two levels started between, and a rewarded advert the player
// chose moves nothing on.
TEST_F(ServicesTest, InterstitialsArePacedForTheNewPlayerAndBetweenLevels) {
    int shown = 0;
    // Returns whether a card came up, noted before the loop because it is gone afterwards. Waiting
    // out the card means that the seconds counted below start at its closing.
    auto request = [&] {
        s.ads->ShowInterstitial([] {});
        bool visible = s.ads->interstitialVisible;
        shown += visible;
        for (int i = 0; i < 60 * 5 && s.ads->interstitialVisible; ++i)
            Frames(1);
        return visible;
    };
    // Each start gets its finish, since a start is ignored while the one before it is still open
    // and would not count as a level.
    auto playLevels = [&](int n) {
        for (int i = 0; i < n; ++i) {
            s.qv->OnGameStarted(i + 1);
            s.qv->OnGameFinished(true, 0);
        }
    };
    auto seconds = [&](float t) { Frames(int(t * 60)); };

    EXPECT_FALSE(request()) << "the first request after launch";
    playLevels(2);
    // 200 s are more than the three minutes, so only the number of levels can hold the card back
    // here.
    seconds(200);
    EXPECT_FALSE(request()) << "two levels played: still a new player";
    playLevels(1);
    EXPECT_TRUE(request()) << "three levels and over three minutes";

    // 101 s satisfy the interval, which leaves the level count as the only ground for the refusal
    // below.
    seconds(101);
    playLevels(1);
    EXPECT_FALSE(request()) << "one level since the last: it would be an advert on each side of it";
    playLevels(1);
    seconds(50);
    EXPECT_TRUE(request()) << "two levels and 100 s since the last";

    playLevels(2);
    seconds(60);
    EXPECT_FALSE(request()) << "60 s since the last";
    seconds(30);
    bool rewarded = false;
    s.ads->ShowRewarded([&](bool earned) { rewarded = earned; });
    for (int i = 0; i < 60 * 6 && s.ads->rewardedVisible; ++i)
        Frames(1);
    ASSERT_TRUE(rewarded);
    // 60 + 30 + 11 make the 101 s, even without the time the rewarded card was up. Had that card
    // restarted the interval, only these 11 s would count and the request would be refused.
    seconds(11);
    EXPECT_TRUE(request()) << "the rewarded advert does not count: 101 s since the last interstitial";
    EXPECT_EQ(shown, 3);
}

TEST_F(ServicesTest, AFreshLaunchWaitsItsMinutesEvenForAPlayerOfManyLevels) {
    // Forty stored levels meet the condition on levels, so only the time since launch can still
    // hold the card back.
    engine::Prefs::SetInt("QV_PLAYER_GAME_COUNT", 40);
    s.ads->ShowInterstitial([] {});  // the first after launch
    Frames(60 * 170);
    s.ads->ShowInterstitial([] {});
    EXPECT_FALSE(s.ads->interstitialVisible) << "170 s into a launch";
    // 170 + 11 = 181 s, so the two requests lie on either side of the three-minute mark.
    Frames(60 * 11);
    s.ads->ShowInterstitial([] {});
    EXPECT_TRUE(s.ads->interstitialVisible) << "181 s into a launch";
}

TEST_F(ServicesTest, UnknownEffectIsLoggedAndSilent) {
    engine::LogCapture log;
    s.sound->PlayEffect("NoSuchClip", 1, "", 0.03f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND NoSuchClip"), 1);
    s.sound->PlayEffect("Win", 1, "", 0.03f);
    // The play above made the channel, but pausing is for loops, so this brings a different
    // message from that of an unknown name.
    s.sound->PauseEffect("Win");  // a one-shot channel
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Win"), 1);
}

TEST_F(ServicesTest, PausedLoopStaysSilentUntilRequestedAgainWhichRestartsIt) {
    s.sound->PlayEffect("RythmDrums", 0.5f, 1.0f, true, "", 0.03f);
    Frames(30);
    // The same source is watched through the pause and after it, so the second request has to
    // restart this channel and not open another.
    auto* source = s.sound->channels().at("RythmDrums").audioSource.get();
    ASSERT_TRUE(source->isPlaying());
    s.sound->PauseEffect("RythmDrums");
    Frames(30);
    EXPECT_FALSE(source->isPlaying());
    s.sound->PlayEffect("RythmDrums", 0.5f, 1.0f, true, "", 0.03f);
    EXPECT_TRUE(source->isPlaying());
    // The loop had run for half a second before the pause; resuming there would give a time near
    // 0.5.
    EXPECT_LT(source->time(), 0.05f);  // from the beginning
}

TEST_F(ServicesTest, AdvertModesCallBackAsPromised) {
    struct Case {
        AdsMode mode;
        bool rewarded;
        int calls;       // callbacks after the card settles
        bool value;      // rewarded result
        bool scaleZero;  // time scale 0 while shown
    };
    const Case cases[] = {
        {AdsMode::Watch, false, 1, false, true},   {AdsMode::Watch, true, 1, true, true},
        {AdsMode::Skip, false, 1, false, true},    {AdsMode::Skip, true, 1, false, true},
        {AdsMode::None, false, 1, false, false},   {AdsMode::None, true, 1, false, false},
        {AdsMode::Fail, false, 1, false, false},   {AdsMode::Fail, true, 1, false, false},
        {AdsMode::Instant, false, 1, false, true}, {AdsMode::Instant, true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Quovar::GameUtils::AdsModeName(c.mode)) +
                     (c.rewarded ? " rewarded" : " interstitial"));
        AdsManager::mode = c.mode;
        s.ads->ShowInterstitial([] {});  // the first interstitial after launch never shows
        int calls = 0;
        bool value = false;
        if (c.rewarded)
            s.ads->ShowRewarded([&](bool v) { ++calls, value = v; });
        else
            s.ads->ShowInterstitial([&] { ++calls; }, -1, true);
        Frames(1);
        // Only Watch still has its card up after one frame. Skip and Instant are also marked true,
        // but they have settled by then and the time scale is back.
        EXPECT_EQ(engine::Time::timeScale() == 0, c.scaleZero && c.mode == AdsMode::Watch);
        // Six seconds outlast the card, and the exact count after them also rules out a second
        // callback.
        Frames(60 * 6);
        EXPECT_EQ(calls, c.calls);
        if (c.rewarded) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(s.ads->IsShowing());
    }
}

TEST_F(ServicesTest, FirstInterstitialCallsBackAtOnceAndNoRewardedAdvertCallsBackFalseInside) {
    int calls = 0;
    s.ads->ShowInterstitial([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    AdsManager::mode = AdsMode::None;
    // Starts as true, so a false can only have come from the callback.
    bool got = true;
    int rewardedCalls = 0;
    s.ads->ShowRewarded([&](bool v) { got = v, ++rewardedCalls; });
    EXPECT_EQ(rewardedCalls, 1);
    EXPECT_FALSE(got);
}

TEST_F(ServicesTest, GameTimeWaitsWhileAnAdvertIsShown) {
    s.ads->ShowInterstitial([] {});
    bool fired = false;
    s.ads->InvokeCallback(0.5f, [&] { fired = true; });
    // The last argument set to true brings up the card although no level has been played and the
    // launch is only moments old, which the pacing would otherwise refuse.
    s.ads->ShowInterstitial([] {}, -1, true);
    ASSERT_TRUE(s.ads->interstitialVisible);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // One second of real time is twice the callback's delay, so a delay counted on real time would
    // have fired by now.
    Frames(60);  // the card lasts 3 s of real time
    EXPECT_FALSE(fired);
    Frames(60 * 3);
    EXPECT_FALSE(s.ads->interstitialVisible);
    // 40 frames are about 0.67 s, enough for the whole delay of 0.5 s once game time runs again.
    Frames(40);
    EXPECT_TRUE(fired);
}

TEST_F(ServicesTest, FocusLossPausesTimeAndTheAdvertsSavedTimeScaleSurvivesIt) {
    engine::Time::SetTimeScale(0.5f);  // the game's own slow motion, saved by the advert
    s.ads->ShowInterstitial([] {});
    int calls = 0;
    s.ads->ShowInterstitial([&] { ++calls; }, -1, true);
    Frames(30);
    world->SetPaused(true);  // the window lost focus
    // Both clocks are noted after the pause begins. The 600 frames that follow stand for 10 s,
    // over three times the card's length, so a countdown still running would close it.
    const double game = engine::Time::timeAsDouble(), real = engine::Time::unscaledTimeAsDouble();
    Frames(600);
    EXPECT_EQ(engine::Time::timeAsDouble(), game);
    EXPECT_EQ(engine::Time::unscaledTimeAsDouble(), real);  // the card's real-time countdown waits too
    EXPECT_TRUE(s.ads->interstitialVisible);
    world->SetPaused(false);
    // The card had used 30 of its 180 frames, so another 180 are sure to finish it.
    Frames(60 * 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(ServicesTest, LevelHooksPairUp) {
    s.qv->OnGameStarted(3);
    s.qv->OnGameStarted(4);  // ignored: the pair is open
    EXPECT_EQ(engine::Prefs::GetInt("QV_PLAYER_GAME_COUNT"), 1);
    s.qv->OnGameFinished(true, 0);
    s.qv->OnGameFinished(true, 0);  // ignored: nothing is open
    s.qv->OnGameStarted(5);
    EXPECT_EQ(engine::Prefs::GetInt("QV_PLAYER_GAME_COUNT"), 2);
    // Five calls leave only three reports after the launch: an ignored start or finish is not
    // reported either.
    auto reports = Trace::Values("report", "event");
    EXPECT_EQ(reports, (std::vector<engine::Json>{"launch", "started", "finished", "started"}));
}

// Stored counts at the limits: the largest stays put instead of wrapping (the sanitizer build aborts on
// the overflow), a negative one counts again from 1 with an error line.
TEST_F(ServicesTest, StoredCountsAtTheLimitsNeitherWrapNorStayNegative) {
    engine::Prefs::SetInt("QV_PLAYER_GAME_COUNT", std::numeric_limits<int>::max());
    s.qv->OnGameStarted(1);
    EXPECT_EQ(engine::Prefs::GetInt("QV_PLAYER_GAME_COUNT"), std::numeric_limits<int>::max());
    // Closes the pair; with it still open the next start would be ignored and the negative count
    // never looked at.
    s.qv->OnGameFinished(true, 0);
    engine::Prefs::SetInt("QV_PLAYER_GAME_COUNT", -40);
    engine::LogCapture log;
    s.qv->OnGameStarted(2);
    // Counting on from -40 would give -39; the 1 shows that the count began again with this level.
    EXPECT_EQ(engine::Prefs::GetInt("QV_PLAYER_GAME_COUNT"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "QV_PLAYER_GAME_COUNT"), 1);
}

}  // namespace
