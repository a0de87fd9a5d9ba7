/*
 * Checks the playback state of audio sources as engine frames advance it, without looking at any
 * samples. The clips are made from a name and a length alone, and sources find them by name
 * through the static registry. Tests start a source, let Run step the engine by 0.1 s at a time,
 * then read its time, playing state, volume and one-shots. The registry, the listener's fields and
 * the time scale are shared by all tests, so the fixture resets the engine and clears the registry
 * on both sides of each one.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        AudioClip::ClearRegistry();
        AudioClip::Register(AudioClip::Create("siren", 1.0f));
        AudioClip::Register(AudioClip::Create("horn", 0.25f));
    }
    void TearDown() override {
        Engine::Reset();
        AudioClip::ClearRegistry();
    }
    // Without a name the source is left with no clip, which ClipsByName relies on.
    static AudioSource* Source(const char* clip = nullptr) {
        auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        if (clip) s->SetClip(clip);
        return s;
    }
    // Frames of 0.1 s.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Frame(0.1f);
    }
};

TEST_F(AudioTest, NonLoopingClipStopsAfterItsLengthScaledByPitch) {
    // The siren lasts 1 s, so at pitch p it ends after 1 / p seconds: at pitch 2 it still plays
    // after 4 frames and ends on the 5th.
    struct Case {
        float pitch;
        int framesStillPlaying;  // 0.1 s frames after which it still plays
    } cases[] = {{1.0f, 9}, {2.0f, 4}, {0.5f, 19}};
    for (const Case& c : cases) {
        AudioSource* s = Source("siren");
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Run(c.framesStillPlaying);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        Run(1);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(s->time(), 0.0f);
        // Each case makes its own source, so the finished one is removed before the next case runs
        // frames.
        SceneObject::DestroyImmediate(&s->sceneObject());
    }
}

TEST_F(AudioTest, LoopingClipWrapsAndStopEnds) {
    AudioSource* s = Source("horn");
    s->loop = true;
    s->Play();
    Run(3);
    EXPECT_TRUE(s->isPlaying());
    // 0.3 s into a 0.25 s clip wraps once and leaves 0.05 s.
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, AudioTimeIgnoresTimeScaleButListenerPauseStopsIt) {
    AudioSource* s = Source("siren");
    s->Play();
    Time::timeScale = 0;
    Run(2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f) << "sound goes on while the game is paused";
    Time::timeScale = 1;
    AudioListener::pause = true;
    Run(5);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    EXPECT_EQ(s->effectiveVolume(), 0.0f);
    s->ignoreListenerPause = true;  // the pause menu's own sounds
    Run(1);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    EXPECT_GT(s->effectiveVolume(), 0.0f);
    // The reset also restores the static listener fields; otherwise a pause set by one test would
    // silence the next.
    Engine::Reset();
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(AudioTest, EffectiveVolume) {
    AudioSource* s = Source("siren");
    s->volume = 0.5f;
    EXPECT_EQ(s->effectiveVolume(), 0.0f) << "not playing";
    s->Play();
    // Exact comparison works here because 0.5 and 0.5 * 0.5 have exact float values.
    EXPECT_EQ(s->effectiveVolume(), 0.5f);
    AudioListener::volume = 0.5f;
    EXPECT_EQ(s->effectiveVolume(), 0.25f);
    s->mute = true;
    EXPECT_EQ(s->effectiveVolume(), 0.0f);
}

TEST_F(AudioTest, OneShotsAreRecordedWithTheirOwnVolumeAndEnd) {
    AudioSource* s = Source("siren");
    s->volume = 0.8f;
    s->PlayOneShot("horn", 0.5f);
    s->PlayOneShot(AudioClip::Find("siren"));
    // A null clip is ignored and leaves no record, so only two shots are counted below.
    s->PlayOneShot(std::shared_ptr<AudioClip>());
    ASSERT_EQ(s->oneShots().size(), 2u);
    EXPECT_EQ(s->oneShots()[0].clip, "horn");
    // The recorded volume is the source's volume times the shot's scale: 0.8 * 0.5 = 0.4. The
    // scale is 1 when none is given.
    EXPECT_FLOAT_EQ(s->oneShots()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(s->oneShots()[1].volumeScale, 1.0f);
    EXPECT_FALSE(s->isPlaying()) << "a one-shot is not the source's own clip";
    EXPECT_EQ(s->activeOneShotCount(), 2);
    // Three frames are 0.3 s, past the 0.25 s horn but not the siren, which ends once ten frames
    // have run.
    Run(3);
    EXPECT_EQ(s->activeOneShotCount(), 1);
    Run(7);
    EXPECT_EQ(s->activeOneShotCount(), 0);
}

TEST_F(AudioTest, PauseResumeDisableAndPlayOnAwake) {
    AudioSource* s = Source("siren");
    s->Play();
    Run(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Run(3);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f) << "paused time does not run";
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops";
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying()) << "play on awake when enabled again";
    // With the flag off, the same disable and enable no longer restarts the clip.
    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipsByName) {
    AudioSource* s = Source();
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "no clip, nothing plays";
    s->SetClip("siren");
    EXPECT_EQ(s->clip, AudioClip::Find("siren"));
    EXPECT_EQ(s->clipName(), "siren");
    s->SetClip("unknown");
    // Setting a clip by an unknown name keeps that name on the source but does not add it to the
    // registry.
    EXPECT_FALSE(AudioClip::IsRegistered("unknown"));
    EXPECT_EQ(s->clipName(), "unknown");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(1);
    EXPECT_FALSE(s->isPlaying()) << "a clip of unknown length ends at the next step";
    EXPECT_EQ(s->minDistance, 1.0f);
    EXPECT_EQ(s->maxDistance, 500.0f);
}
