/*
 * Checks the samples AudioMixer::Mix writes for known clips, and the sound Engine::Frame hands to
 * an installed output. The fixture's clip is a ramp whose values give their own index, so an
 * output value tells which clip position was read. All tests but the last set up a source and mix
 * a few frames straight into a buffer, with no output installed; the last runs engine frames
 * against a recording output. Listener volume and pause are static, so the engine is reset before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

// Keeps what the audio system queues, as a sound device would play it.
class Recorder : public AudioOutput {
public:
    int rate = 100;
    int queued = 0;  // what the "device" has not played yet
    std::vector<float> sound;
    int clears = 0;
    int sampleRate() const override { return rate; }
    int queuedFrames() const override { return queued; }
    // A frame is a left and right pair, so twice as many floats are copied: 5 frames append 10
    // floats.
    void Queue(const float* stereo, int frames) override {
        sound.insert(sound.end(), stereo, stereo + 2 * frames);
        queued += frames;
    }
    // Only the waiting count drops to zero; the recorded sound stays, so sizes measured after a
    // clear still include what was queued before it.
    void Clear() override {
        ++clears;
        queued = 0;
    }
};

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // A ramp of 10 samples at 100 Hz: 0.0, 0.1, ... 0.9.
        std::vector<float> ramp;
        for (int i = 0; i < 10; ++i) ramp.push_back(i / 10.0f);
        clip = AudioClip::Create("ramp", ramp, 100);
    }
    void TearDown() override {
        // A test that ends early on a failed ASSERT skips its own uninstall, so the pointer to its
        // local recorder is dropped here, before the engine is reset.
        AudioOutput::Install(nullptr);
        Engine::Reset();
    }
    // The clip is set after the component is added, and tests call Play where they want the clip
    // itself to sound.
    AudioSource* Source() {
        auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    static std::vector<float> Mix(int frames, int rate = 100) {
        // The 99 makes any sample the mixer leaves alone stand out, so tests that expect silence
        // also prove that zeros were written.
        std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
        AudioMixer::Mix(out.data(), frames, rate);
        return out;
    }
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioMixerTest, PlaysTheClipFromTheSourcesTimeInBothEars) {
    AudioSource* s = Source();
    s->Play();
    // At 100 Hz, 0.03 s is sample 3, so five frames read samples 3 to 7.
    s->SetTime(0.03f);
    const std::vector<float> out = Mix(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(out[2 * i], (3 + i) / 10.0f, 1e-5) << i;
        EXPECT_NEAR(out[2 * i + 1], (3 + i) / 10.0f, 1e-5) << i;
    }
    // Past its end a clip that does not loop is silent; one that loops starts again.
    s->SetTime(0.08f);
    // Starts at sample 8, so frames 0 and 1 hold the last two samples and frame 2, at index 4,
    // lies past the end.
    std::vector<float> tail = Mix(4);
    EXPECT_NEAR(tail[0], 0.8f, 1e-5);
    EXPECT_NEAR(tail[2], 0.9f, 1e-5);
    EXPECT_EQ(tail[4], 0.0f);
    s->loop = true;
    // Mixing does not move the source on, so this starts at sample 8 again; frames 2 and 3 now
    // wrap to samples 0 and 1.
    tail = Mix(4);
    EXPECT_NEAR(tail[4], 0.0f, 1e-5);
    EXPECT_NEAR(tail[6], 0.1f, 1e-5);
}

TEST_F(AudioMixerTest, PitchVolumeAndTheListenerShapeTheSound) {
    AudioSource* s = Source();
    s->Play();
    struct Case {
        const char* what;
        float pitch, volume, listenerVolume;
        bool mute, pause;
        std::vector<float> left;  // the first three frames
    };
    const Case cases[] = {
        {"plain", 1, 1, 1, false, false, {0.0f, 0.1f, 0.2f}},
        {"double pitch", 2, 1, 1, false, false, {0.0f, 0.2f, 0.4f}},
        {"half pitch, resampled", 0.5f, 1, 1, false, false, {0.0f, 0.05f, 0.1f}},
        {"half volume", 1, 0.5f, 1, false, false, {0.0f, 0.05f, 0.1f}},
        {"listener at a quarter", 1, 1, 0.25f, false, false, {0.0f, 0.025f, 0.05f}},
        {"muted", 1, 1, 1, true, false, {0, 0, 0}},
        {"listener paused", 1, 1, 1, false, true, {0, 0, 0}},
    };
    // The source is not advanced between cases, so each mix reads the ramp from time 0. At half
    // pitch, frame 1 falls at position 0.5, between 0.0 and 0.1, and is interpolated to 0.05.
    for (const Case& c : cases) {
        s->pitch = c.pitch;
        s->volume = c.volume;
        s->mute = c.mute;
        AudioListener::volume = c.listenerVolume;
        AudioListener::pause = c.pause;
        const std::vector<float> out = Mix(3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[2 * i], c.left[i], 1e-5) << c.what << " frame " << i;
    }
    AudioListener::pause = false;
    AudioListener::volume = 1;
    s->ignoreListenerPause = true;
    AudioListener::pause = true;
    EXPECT_NEAR(Mix(3)[2], 0.1f, 1e-5) << "a source that ignores the pause goes on";
}

TEST_F(AudioMixerTest, OneShotsSoundOverTheClipUntilTheyEnd) {
    AudioSource* s = Source();
    s->volume = 0.5f;
    s->PlayOneShot(clip, 2.0f);  // at 0.5 * 2
    std::vector<float> out = Mix(3);
    EXPECT_NEAR(out[2], 0.1f, 1e-5);
    s->Play();
    out = Mix(3);
    EXPECT_NEAR(out[2], 0.1f + 0.05f, 1e-5) << "the shot at 1, the clip at 0.5";
    s->loop = true;
    // The shot's clip lasts 0.1 s, so 0.15 s ends it. The looping clip wraps to 0.05 s, sample 5,
    // and gives 0.5 * 0.5 = 0.25.
    s->Advance(0.15f);
    EXPECT_EQ(s->activeOneShotCount(), 0) << "the shot has ended";
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.25f, 1e-4) << "the looping clip alone, at 0.05 s";
}

TEST_F(AudioMixerTest, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    SceneObject* ears = SceneObject::Create("ears");
    ears->AddComponent<AudioListener>();
    // A constant level makes the clip position irrelevant, so a change in the output can only come
    // from distance, pan or blend.
    std::vector<float> constant(100, 0.5f);
    AudioSource* s = Source();
    s->clip = AudioClip::Create("tone", constant, 100);
    s->loop = true;
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 100;
    s->Play();
    s->transform().SetPosition({0, 0, 1});  // straight ahead, at the full-volume distance
    std::vector<float> out = Mix(1);
    EXPECT_NEAR(out[0], 0.5f, 1e-5);
    EXPECT_NEAR(out[1], 0.5f, 1e-5);
    s->transform().SetPosition({0, 0, 4});
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.5f / 4, 1e-5) << "the logarithmic rolloff: min / distance";
    s->transform().SetPosition({10, 0, 0});  // to the right
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.0f, 1e-5);
    // Distance 10 gives a gain of 1/10. Straight ahead both ears had gain 1; fully to one side
    // that ear gets sqrt(2) and the other 0, so the sum of the squares stays 2.
    EXPECT_NEAR(out[1], 0.5f / 10 * std::sqrt(2.0f), 1e-5);
    s->rolloffMode = AudioRolloffMode::Linear;
    s->transform().SetPosition({0, 0, -100.5f});
    out = Mix(1);
    EXPECT_EQ(out[0], 0.0f) << "beyond the maximum distance";
    s->spatialBlend = 0;
    out = Mix(1);
    EXPECT_NEAR(out[0], 0.5f, 1e-5) << "a 2D source ignores where it is";
}

TEST_F(AudioMixerTest, EachFrameQueuesItsTimeOfSoundAfterALittleSilence) {
    Recorder device;
    AudioOutput::Install(&device);
    AudioSource* s = Source();
    s->loop = true;
    s->Play();
    Engine::Frame(0.025f);  // 2.5 sample frames at 100 Hz
    // 1/20 s of silence first (5 frames), then 2 frames of sound; the half frame carries over.
    ASSERT_EQ(device.sound.size(), 2u * (5 + 2));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(device.sound[2 * i], 0.0f);
    EXPECT_NEAR(device.sound[10], 0.0f, 1e-5);
    EXPECT_NEAR(device.sound[12], 0.1f, 1e-5);
    EXPECT_NEAR(s->time(), 0.025f, 1e-6) << "the source advanced by the same time";
    Engine::Frame(0.025f);
    // Three frames now (the carried half makes one), from the source's time: 0.025 s.
    ASSERT_EQ(device.sound.size(), 2u * (5 + 5));
    // Index 14 is the left ear of frame 7, the first of the second batch. 0.025 s is clip position
    // 2.5, interpolated to 0.25; frame 9 is two samples on, at 4.5.
    EXPECT_NEAR(device.sound[14], 0.25f, 1e-4) << "the next frame goes on from where the source is";
    EXPECT_NEAR(device.sound[18], 0.45f, 1e-4);

    // A device far behind the frames is emptied and starts afresh.
    device.queued = 1000;
    // At 100 Hz, 1000 waiting frames are ten seconds of sound, against the 0.05 s of silence the
    // output started with.
    Engine::Frame(0.1f);
    EXPECT_EQ(device.clears, 1);
    AudioOutput::Install(nullptr);
    const std::size_t before = device.sound.size();
    Engine::Frame(0.1f);
    EXPECT_EQ(device.sound.size(), before) << "without an output, audio is state only";
}

}  // namespace
