/*
 * Tests the mixer alone, with no world or device. A test starts voices with Play, changes them
 * through the returned handle and pulls interleaved stereo frames with Mix; voices advance by the
 * frames mixed, so the test decides how much time passes. Clips hold a constant or a ramp, so a
 * sample's value tells which voice and which frame was heard. The last test calls Mix from a
 * second thread while the main thread goes on issuing commands.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "engine/base/log.h"
#include "test_clips.h"

using engine::Mixer;
using engine::VoiceId;
using engine::VoiceParams;
using namespace audio_test;

namespace {

// Frame j is at out[2 * j] on the left and out[2 * j + 1] on the right. Each call moves the voices
// on, so successive calls continue the same sound.
std::vector<float> MixN(Mixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2, -9.0f);  // Mix must overwrite every sample
    m.Mix(out.data(), frames);
    return out;
}

// Frames with anything on the left channel.
int SoundingFrames(const std::vector<float>& out) {
    // A frame whose left sample is zero counts as silent, which is why ramp clips start above
    // zero.
    int n = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        n += out[i] != 0.0f;
    return n;
}

// Set takes the whole struct, so Set(id, Loud(0.2f)) also puts pitch back to 1 and clears loop.
VoiceParams Loud(float volume = 1, float pitch = 1, bool loop = false) {
    VoiceParams p;
    p.volume = volume;
    p.pitch = pitch;
    p.loop = loop;
    return p;
}

}  // namespace

// How long a 4800-frame clip sounds: pitch and the clip's own rate both resample it.
TEST(Mixer, PlayedLengthFollowsPitchAndClipRate) {
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames;
    };
    // The clip advances by pitch * clipRate / 48000 frames per output frame. Pitch 2 at 96000
    // gives a step of 4, so 4800 / 4 = 1200 frames.
    for (Case c : {Case{1, 48000, 4800}, Case{2, 48000, 2400}, Case{0.5f, 48000, 9600}, Case{1, 24000, 9600},
                   Case{2, 96000, 1200}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " rate " << c.clipRate);
        Mixer m;
        auto clip = Constant(0.25f, 4800, c.clipRate);
        VoiceId id = m.Play(*clip, Loud(1, c.pitch));
        // Longer than the longest case, 9600 frames, so each voice ends within this one mix.
        auto out = MixN(m, 20000);
        EXPECT_EQ(SoundingFrames(out), c.expectedFrames);
        EXPECT_FLOAT_EQ(out[0], 0.25f);
        EXPECT_FALSE(m.IsActive(id));
    }
}

TEST(Mixer, OneShotEndsExactlyAfterItsLastFrame) {
    Mixer m;
    auto clip = Constant(0.25f, 480);
    VoiceId id = m.Play(*clip, Loud());
    MixN(m, 479);
    EXPECT_TRUE(m.IsActive(id));
    EXPECT_NEAR(m.TimeSeconds(id), 479.0 / 48000.0, 1e-9);
    MixN(m, 1);
    EXPECT_FALSE(m.IsActive(id));
    EXPECT_TRUE(m.Voices().empty());
}

TEST(Mixer, LoopWrapsWithoutAGapAndStopsAtTheEndOnceLoopIsCleared) {
    Mixer m;
    auto clip = Ramp(100);
    VoiceId id = m.Play(*clip, Loud(1, 1, true));
    // Three whole passes and 50 frames of a fourth.
    auto out = MixN(m, 350);
    for (int j = 0; j < 350; ++j)
        ASSERT_FLOAT_EQ(out[size_t(2 * j)], RampValue(j % 100)) << "frame " << j;
    EXPECT_TRUE(m.IsActive(id));
    EXPECT_NEAR(m.TimeSeconds(id), 50.0 / 48000.0, 1e-9);  // position wrapped into the clip

    // Clearing loop in the middle of a pass doesn't cut the sound: it plays from frame 50 to the
    // end.
    m.Set(id, Loud(1, 1, false));
    out = MixN(m, 200);
    EXPECT_EQ(SoundingFrames(out), 50);  // the rest of the current pass, then silence
    EXPECT_FALSE(m.IsActive(id));
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinues) {
    for (bool global : {false, true}) {
        SCOPED_TRACE(global ? "all audio paused" : "one voice paused");
        Mixer m;
        auto clip = Ramp(4800);
        VoiceId id = m.Play(*clip, Loud());
        MixN(m, 1000);
        if (global)
            m.SetPaused(true);
        else
            m.SetVoicePaused(id, true);
        // IsPaused reports the voice's own pause, not the mixer-wide one.
        EXPECT_EQ(m.IsPaused(id), !global);
        auto held = MixN(m, 500);
        EXPECT_EQ(SoundingFrames(held), 0);
        EXPECT_NEAR(m.TimeSeconds(id), 1000.0 / 48000.0, 1e-9);
        EXPECT_TRUE(m.IsActive(id));
        if (global)
            m.SetPaused(false);
        else
            m.SetVoicePaused(id, false);
        auto resumed = MixN(m, 10);
        // The first frame after the pause is the one that was due, at full level: nothing is
        // skipped or faded in.
        EXPECT_FLOAT_EQ(resumed[0], RampValue(1000));
    }
}

TEST(Mixer, OverlappingVoicesAddAndVolumeAndPanScale) {
    Mixer m;
    auto a = Constant(0.2f, 1000);
    auto b = Constant(0.3f, 1000);
    m.Play(*a, Loud());
    auto first = MixN(m, 100);
    VoiceParams half = Loud(0.5f);
    half.pan = -1;  // all left
    m.Play(*b, half);
    auto both = MixN(m, 100);
    EXPECT_FLOAT_EQ(first[0], 0.2f);
    // 0.3 * 0.5 = 0.15. Panning hard left leaves the left side at its normal level, without a
    // boost.
    EXPECT_FLOAT_EQ(both[0], 0.2f + 0.15f);
    EXPECT_FLOAT_EQ(both[1], 0.2f);  // the panned voice adds nothing on the right
    // The same clip twice overlaps too.
    m.Play(*a, Loud());
    EXPECT_FLOAT_EQ(MixN(m, 1)[0], 0.2f + 0.15f + 0.2f);
}

TEST(Mixer, VolumeChangesGlideToTheirTarget) {
    Mixer m;
    auto clip = Constant(0.5f, 48000);
    VoiceId id = m.Play(*clip, Loud(1));
    // Lets the voice sound at full volume first, so the change below starts from 0.5.
    MixN(m, 10);
    m.Set(id, Loud(0.2f));
    auto out = MixN(m, 1000);
    EXPECT_GT(out[0], 0.1f + 0.01f);  // not a jump
    EXPECT_LT(out[0], 0.5f);
    // The target is 0.5 * 0.2 = 0.1, and the glide must have arrived by the last frame.
    EXPECT_FLOAT_EQ(out[2 * 999], 0.1f);
}

TEST(Mixer, LimiterKeepsALoudPileUpInsideTheRange) {
    Mixer m;
    auto clip = Constant(0.9f, 100);
    // Eight voices of 0.9 add up to 7.2 before limiting.
    for (int i = 0; i < 8; ++i)
        m.Play(*clip, Loud());
    auto out = MixN(m, 10);
    EXPECT_LE(out[0], 1.0f);
    EXPECT_GT(out[0], 0.95f);
    // Quiet mixes pass untouched (checked exactly above); the knee is continuous.
}

TEST(Mixer, StereoClipKeepsItsSides) {
    Mixer m;
    engine::AudioClip clip("Stereo", 2, 48000, {0.1f, -0.3f, 0.1f, -0.3f});
    m.Play(clip, Loud());
    auto out = MixN(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.3f);
}

TEST(Mixer, StaleHandlesDoNothingAfterTheirSlotIsReused) {
    Mixer m;
    auto shortClip = Constant(0.1f, 10, 48000, "Short");
    auto longClip = Constant(0.3f, 4800, 48000, "Long");
    VoiceId old = m.Play(*shortClip, Loud());
    // Runs past the 10-frame clip, which frees its slot for the next Play.
    MixN(m, 20);
    EXPECT_FALSE(m.IsActive(old));
    VoiceId fresh = m.Play(*longClip, Loud());
    EXPECT_EQ(fresh.slot, old.slot);
    // The old handle names the same slot as the new voice, so the slot alone can't identify a
    // voice. Any of these three calls getting through would stop, hold or quieten the long clip.
    m.Stop(old);
    m.SetVoicePaused(old, true);
    m.Set(old, Loud(0));
    EXPECT_FLOAT_EQ(MixN(m, 1)[0], 0.3f);
    ASSERT_EQ(m.Voices().size(), 1u);
    EXPECT_EQ(m.Voices()[0].clip, "Long");
    m.Stop(fresh);
    EXPECT_FALSE(m.IsActive(fresh));
    // Stop leaves no tail: the very next frame is exactly zero.
    EXPECT_EQ(MixN(m, 1)[0], 0.0f);
}

TEST(Mixer, FullVoiceTableTakesOverTheOldestOneShotAndKeepsLoops) {
    Mixer m;
    auto clip = Constant(0.001f, 48000);
    VoiceId loop = m.Play(*clip, Loud(1, 1, true));
    VoiceId oldestOneShot = m.Play(*clip, Loud());
    // Starts at 2 because the loop and the first one-shot already fill two places; the table is
    // full afterwards.
    for (int i = 2; i < Mixer::kMaxVoices; ++i)
        m.Play(*clip, Loud());
    VoiceId extra = m.Play(*clip, Loud());
    EXPECT_TRUE(extra.IsValid());
    EXPECT_EQ(extra.slot, oldestOneShot.slot);
    // The handle of the voice that was taken over goes stale like that of a finished one.
    EXPECT_FALSE(m.IsActive(oldestOneShot));
    EXPECT_TRUE(m.IsActive(loop));
    EXPECT_EQ(m.Voices().size(), size_t(Mixer::kMaxVoices));
}

// The mixer owns a share of the samples: a clip freed mid-sound keeps sounding (ASan checks the reads).
TEST(Mixer, ClipDestroyedWhilePlayingIsStillReadSafely) {
    Mixer m;
    auto clip = Constant(0.25f, 4800);
    VoiceId id = m.Play(*clip, Loud());
    clip.reset();
    auto out = MixN(m, 100);
    EXPECT_FLOAT_EQ(out[198], 0.25f);
    // Stop, one more mix, then Collect: the mixing side gets to act on the stop before Collect
    // runs.
    m.Stop(id);
    MixN(m, 1);
    m.Collect();
}

TEST(Mixer, CommandsPastTheQueueCapacityAreNotLost) {
    engine::LogCapture log;
    Mixer m;
    auto clip = Constant(0.5f, 48000);
    VoiceId id = m.Play(*clip, Loud());
    // No Mix runs during these calls, so the commands pile up unread. The last one must still win:
    // 0.5 * 0.5 = 0.25 once the glide has settled. The overflow is logged once, not per command.
    for (int i = 0; i < 3000; ++i)
        m.Set(id, Loud(float(i % 7) / 10.0f));
    m.Set(id, Loud(0.5f));
    auto out = MixN(m, 600);
    EXPECT_FLOAT_EQ(out[2 * 599], 0.25f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[AUDIO]"), 1);
}

TEST(Mixer, NonsenseParametersAreClamped) {
    Mixer m;
    auto clip = Constant(0.5f, 100);
    VoiceParams p;
    // NaN compares false with everything, so it needs its own care when clamping; here it must end
    // as volume 0.
    p.volume = std::numeric_limits<float>::quiet_NaN();
    p.pitch = -3;
    p.pan = 7;
    VoiceId id = m.Play(*clip, p);
    auto out = MixN(m, 10);
    EXPECT_EQ(out[0], 0.0f);            // no volume
    EXPECT_EQ(m.TimeSeconds(id), 0.0);  // pitch 0 holds
    EXPECT_EQ(m.ParamsOf(id)->pan, 1.0f);
}

// A consumer thread mixing while the main thread churns voices and frees their clips.
TEST(Mixer, MainThreadChurnWhileAnotherThreadMixes) {
    Mixer m;
    std::atomic<bool> done{false};
    std::thread consumer([&] {
        std::vector<float> buf(256 * 2);
        while (!done.load())
            m.Mix(buf.data(), 256);
    });
    for (int i = 0; i < 3000; ++i) {
        // The clip is freed at the end of each pass while the other thread may still be reading
        // its samples.
        auto clip = Constant(0.01f, 64 + i % 500);
        VoiceId id = m.Play(*clip, Loud(0.5f, 1.0f + float(i % 3), i % 5 == 0));
        if (i % 2) m.Set(id, Loud(0.25f));
        if (i % 3 == 0) m.Stop(id);
        // The results depend on timing and are ignored; the calls are here to overlap with the
        // mixing.
        m.IsActive(id);
        m.Voices();
        m.Collect();
    }
    done = true;
    // Joined before this thread calls Mix itself, so two threads never mix at once. The single
    // frame below lets StopAll take effect before the final Collect.
    consumer.join();
    m.StopAll();
    std::vector<float> buf(2);
    m.Mix(buf.data(), 1);
    m.Collect();
    EXPECT_TRUE(m.Voices().empty());
}
