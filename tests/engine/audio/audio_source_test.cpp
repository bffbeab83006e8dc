/*
 * Tests audio sources through a running world, mostly without a device. The fixture makes the
 * audio system headless, so playback advances by the frame time given to RunFrame and positions
 * can be computed: at 60 frames a second, 6 frames play 0.1 s. The tests start voices on a source,
 * step frames, then compare the source's own state with the system's list of sounding voices. The
 * two device tests instead steer SDL through environment variables and put the previous driver
 * setting back afterwards.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "support/frame_step.h"
#include "support/temp_dir.h"
#include "test_clips.h"

using namespace engine;
using namespace audio_test;

namespace {

using testing_support::kFrame;

class AudioSources : public testing::Test {
protected:
    // The switch is static and must be set before a test first asks the world for its audio
    // system, which is created on demand. The destructor turns it off again so that the device
    // tests can try real output.
    AudioSources() { AudioSystem::SetHeadless(true); }
    ~AudioSources() override { AudioSystem::SetHeadless(false); }

    AudioSource* MakeSource(const char* name = "Speaker") {
        auto* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        return s;
    }
    AudioSystem& system() { return world_.GetSystem<AudioSystem>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.RunFrame(kFrame);
    }
    std::vector<std::string> SoundingClips() {
        std::vector<std::string> names;
        for (const auto& v : system().Sounding())
            names.push_back(v.clip);
        return names;
    }

    World world_;
    // 0.1 s and 1 s clips at 48 kHz.
    std::unique_ptr<AudioClip> blip_ = Constant(0.1f, 4800, 48000, "Blip");
    std::unique_ptr<AudioClip> drums_ = Constant(0.1f, 48000, 48000, "Drums");
};

}  // namespace

TEST_F(AudioSources, HeadlessMixesSilentlyInRealFrameTime) {
    EXPECT_FALSE(system().hasDevice());
    EXPECT_STREQ(system().backendName(), "silent");
    AudioSource* s = MakeSource();
    s->PlayOneShot(blip_.get(), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(system().Sounding().size(), 1u);
    EXPECT_EQ(system().Sounding()[0].clip, "Blip");
    EXPECT_FLOAT_EQ(system().Sounding()[0].volume, 0.5f);
    Frames(5);  // 5/60 s < 0.1 s
    EXPECT_TRUE(s->isPlaying());
    Frames(1);  // 6/60 s = 0.1 s: done
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(system().Sounding().empty());
}

TEST_F(AudioSources, SoundKeepsRealTimeWhenGameTimeStops) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(blip_.get());
    // Game time stands still at scale 0, yet the 0.1 s clip still ends after 6 frames, since audio
    // follows the real delta.
    Time::SetTimeScale(0);
    Frames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, LoopPlaysOnPastItsEndAndPlayRestartsIt) {
    AudioSource* s = MakeSource();
    s->clip = blip_.get();
    s->loop = true;
    s->Play();
    Frames(9);  // 0.15 s: wrapped once
    EXPECT_TRUE(s->isPlaying());
    // 0.15 s played less one 0.1 s length leaves 0.05 s.
    EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Frames(1);
    EXPECT_NEAR(s->time(), 1.0f / 60.0f, 1e-3f);
    ASSERT_EQ(system().Sounding().size(), 1u);  // replaced, not added
    EXPECT_TRUE(system().Sounding()[0].loop);
}

TEST_F(AudioSources, OneShotsOverlapTheMainVoiceAndStopEndsThemAll) {
    AudioSource* s = MakeSource();
    s->clip = drums_.get();
    s->loop = true;
    s->Play();
    s->PlayOneShot(blip_.get());
    s->PlayOneShot(blip_.get());
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Drums", "Blip", "Blip"}));
    // 7 frames are about 0.117 s, so both 0.1 s one-shots have ended while the looping main voice
    // goes on.
    Frames(7);
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Drums"}));
    s->PlayOneShot(blip_.get());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(system().Sounding().empty());
}

TEST_F(AudioSources, PauseHoldsAndUnPauseResumesEveryVoice) {
    AudioSource* s = MakeSource();
    s->clip = drums_.get();
    s->Play();
    s->PlayOneShot(blip_.get());
    Frames(3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(system().Sounding().empty());
    const float held = s->time();
    // Half a second, far longer than what the one-shot had left: it is still there after UnPause
    // only if its position was held too.
    Frames(30);
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Drums", "Blip"}));
    Frames(3);  // the one-shot had 0.05 s left
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Drums"}));
    EXPECT_NEAR(s->time(), held + 3.0f / 60.0f, 1e-3f);
}

TEST_F(AudioSources, PausingAllAudioOrTheWorldHoldsEverySource) {
    for (bool viaWorld : {false, true}) {
        SCOPED_TRACE(viaWorld ? "world paused" : "audio paused");
        AudioSource* s = MakeSource();
        s->clip = drums_.get();
        s->Play();
        Frames(3);
        const float held = s->time();
        if (viaWorld)
            world_.SetPaused(true);
        else
            system().SetPaused(true);
        // 2 s is twice the length of the clip, so it would have ended if either kind of pause let
        // it advance.
        Frames(120);
        EXPECT_FLOAT_EQ(s->time(), held);
        EXPECT_TRUE(s->isPlaying());  // paused as a whole, not stopped
        if (viaWorld)
            world_.SetPaused(false);
        else
            system().SetPaused(false);
        Frames(1);
        EXPECT_GT(s->time(), held);
        // Both passes share one world; the first source is silenced before the second pass makes
        // its own.
        s->Stop();
    }
}

TEST_F(AudioSources, InactiveOrDestroyedSourcesFallSilent) {
    AudioSource* s = MakeSource();
    s->clip = drums_.get();
    s->loop = true;
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(system().Sounding().empty());
    {
        LogCapture log;
        s->Play();
        EXPECT_EQ(log.Count(LogLevel::Warning, "[AUDIO]"), 1);
        EXPECT_TRUE(system().Sounding().empty());
    }
    s->gameObject()->SetActive(true);  // playOnAwake plays it again
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    // Destroy takes effect at the end of a frame, hence the frame before the check.
    Destroy(s->gameObject());
    Frames(1);
    EXPECT_TRUE(system().Sounding().empty());
}

TEST_F(AudioSources, VolumePitchAndMuteReachPlayingVoicesWithinTheFrame) {
    AudioSource* s = MakeSource();
    s->clip = drums_.get();
    s->Play();
    s->PlayOneShot(blip_.get(), 0.5f);
    s->volume = 0.4f;
    s->pitch = 1.5f;
    Frames(1);
    auto v = system().Sounding();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0].volume, 0.4f);
    // The one-shot's own scale multiplies with the source's volume: 0.5 x 0.4 = 0.2.
    EXPECT_FLOAT_EQ(v[1].volume, 0.2f);
    EXPECT_FLOAT_EQ(v[1].pitch, 1.5f);
    s->mute = true;
    Frames(1);
    // Mute brings the volume to 0 but keeps the voice running, so the source still counts as
    // playing.
    EXPECT_FLOAT_EQ(system().Sounding()[0].volume, 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSources, PositionalSoundFadesLinearlyToSilenceAtMaxDistance) {
    auto* ears = GameObject::Create("Cam");
    ears->AddComponent<AudioListener>();
    struct Case {
        float blend;
        float distance;
        float expected;
    };
    // Full volume up to minDistance, then a straight line to 0 at maxDistance: at 5.5 it is (10 -
    // 5.5) / (10 - 1) = 0.5. The blend mixes this with the unpositioned volume 1, so a blend of
    // 0.5 at distance 10 gives 0.5 x 1 + 0.5 x 0 = 0.5.
    for (Case c : {Case{1, 0.5f, 1}, Case{1, 5.5f, 0.5f}, Case{1, 10, 0}, Case{1, 30, 0}, Case{0, 30, 1},
                   Case{0.5f, 10, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " at " << c.distance);
        AudioSource* s = MakeSource();
        s->spatialBlend = c.blend;
        s->minDistance = 1;
        s->maxDistance = 10;
        s->transform()->SetPosition({0, 0, c.distance});
        s->PlayOneShot(drums_.get());
        ASSERT_EQ(system().Sounding().size(), 1u);
        EXPECT_NEAR(system().Sounding()[0].volume, c.expected, 1e-5f);
        Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(AudioSources, PositionalSoundFollowsTheListenerAsItMoves) {
    auto* ears = GameObject::Create("Cam");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource();
    s->spatialBlend = 1;
    s->minDistance = 0;
    s->maxDistance = 10;
    s->transform()->SetPosition({5, 0, 0});
    s->PlayOneShot(drums_.get());
    // (10 - 5) / 10 = 0.5, with the listener still at the origin.
    EXPECT_NEAR(system().Sounding()[0].volume, 0.5f, 1e-5f);
    ears->transform()->SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_NEAR(system().Sounding()[0].volume, 1.0f, 1e-5f);
    const auto& voices = system().mixer().Voices();
    ASSERT_EQ(voices.size(), 1u);
    ears->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_GT(system().mixer().Voices()[0].params.pan, 0.5f);  // the source is on the listener's right
}

// Without headless the system tries the real output; a driver that cannot open falls back to silence.
TEST(AudioDevice, NoDeviceFallsBackToTheSilentBackend) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied now because setenv may invalidate the pointer from getenv; afterwards `before` is
    // only tested for null, which tells an unset variable from an empty one.
    std::string saved = before ? before : "";
    // Set before the audio system is created, as SDL picks its driver when audio is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        LogCapture log;
        World world;
        AudioSystem& audio = world.GetSystem<AudioSystem>();
        EXPECT_FALSE(audio.hasDevice());
        EXPECT_EQ(log.Count(LogLevel::Info, "[AUDIO] no audio output device"), 1);
        // 480 samples are 10 ms at 48 kHz, so one frame of 1/60 s finishes the clip even without a
        // device.
        auto clip = Constant(0.1f, 480);
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->PlayOneShot(clip.get());
        world.RunFrame(kFrame);
        EXPECT_FALSE(s->isPlaying());
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The real output path: SDL's disk driver runs the device thread and writes what it mixed to a file.
TEST(AudioDevice, DeviceThreadMixesWhatSourcesPlay) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    testing_support::TempDir temp;
    const std::string raw = temp / "disk_audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        // The world lives only in this block, so the device is shut down before the file is read.
        World world;
        AudioSystem& audio = world.GetSystem<AudioSystem>();
        ASSERT_TRUE(audio.hasDevice());
        EXPECT_STREQ(audio.backendName(), "sdl:disk");
        // 0.5 is exact in a float, so the samples can be counted by equality below.
        auto clip = Constant(0.5f, 2400);  // 50 ms
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->PlayOneShot(clip.get());
        // The device plays in real time: this waits for the one-shot to end, bounded only against a
        // hang (a busy machine may take long to give the device thread its turns).
        auto start = std::chrono::steady_clock::now();
        while (s->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world.RunFrame(0.005);
        }
        EXPECT_FALSE(s->isPlaying());
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float f;
    while (in.read(reinterpret_cast<char*>(&f), sizeof f))
        samples.push_back(f);
    // Each mono sample appears once per stereo channel, so 2400 samples give 4800 values; a lost,
    // repeated or rescaled sample changes the count.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0.5f), 2 * 2400);
    unsetenv("SDL_DISKAUDIOFILE");
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// A clip still decoding on a worker does not hold up the frame that plays it: the source counts as
// playing at once and its voice starts at the first frame after the samples are in (paused, when
// paused meanwhile); a stop before then cancels it.
TEST_F(AudioSources, AClipDecodingAheadStartsOnceItsSamplesAreIn) {
    testing_support::TempDir dir;
    const std::string path = dir / "Theme.wav";
    auto bytes = WavBytes(WavFormat::Pcm16, 1, 48000,
                          std::vector<float>(480000, 0.2f));  // 10 s: still decoding when played
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened as a clip.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    struct Case {
        const char* what;
        bool pause, stop;
        std::vector<std::string> sounding;
    };
    for (const Case& c : {Case{"played", false, false, {"Theme"}}, Case{"paused meanwhile", true, false, {}},
                          Case{"stopped meanwhile", false, true, {}}}) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A new clip for each case, as one whose samples are already in would not exercise the
        // wait.
        std::unique_ptr<AudioClip> clip = AudioClip::OpenWav(path, error);
        ASSERT_TRUE(clip) << error;
        AudioSource* source = MakeSource();
        source->clip = clip.get();
        source->loop = true;
        clip->Prefetch();
        source->Play();
        EXPECT_TRUE(source->isPlaying() || clip->ready());
        // Pause and Stop come before the wait for the samples, so they act on a start that may
        // still be pending.
        if (c.pause) source->Pause();
        if (c.stop) source->Stop();
        (void)clip->data();  // waits for the worker, as a later frame would find it done
        Frames(1);
        EXPECT_EQ(SoundingClips(), c.sounding);
        EXPECT_EQ(source->isPlaying(), !c.pause && !c.stop);
        source->Stop();
        // The source has to be gone before `clip`, which it points to, is freed at the end of this
        // pass.
        Destroy(source->gameObject());
        Frames(1);
    }
}
