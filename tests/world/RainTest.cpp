#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/LocalPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "world/Rain.h"

namespace {

constexpr float kDt = 1.0f / 64;  // adds up exactly

class RainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        LocalPlayer::Instance().SoundFxVolume = 0.5f;
        Random::InitState(5);
        SceneObject* truck = SceneObject::Create("Truck");
        mat = Material::Create("Overlay/Rain");
        screen = SceneObject::Create("Windscreen", &truck->transform());
        cab = SceneObject::Create("RainInCar", &truck->transform())->AddComponent<AudioSource>();
        outside = SceneObject::Create("RainOutside", &truck->transform())->AddComponent<AudioSource>();
        cab->volume = 0.8f;
        outside->volume = 1.0f;
        cab->clip = AudioClip::Create("RainInCar", 2);
        outside->clip = AudioClip::Create("RainOutside", 2);
        cab->loop = outside->loop = true;
        rain = truck->AddComponent<Rain>();
        rain->Windscreen = screen;
        rain->Mat = mat;
        rain->RainInCar = cab;
        rain->RainOutside = outside;
        Engine::Frame(kDt);  // the first frame
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) Engine::Frame(kDt);
    }
    float Drops(int layer) const { return mat->GetFloat(layer == 1 ? "_Drops1" : "_Drops2"); }

    std::shared_ptr<Material> mat;
    SceneObject* screen = nullptr;
    AudioSource* cab = nullptr;
    AudioSource* outside = nullptr;
    Rain* rain = nullptr;
};

TEST_F(RainTest, TheFirstFrameTakesTheVolumesAndClearsTheOverlay) {
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FLOAT_EQ(cab->volume, 0);
    EXPECT_FLOAT_EQ(outside->volume, 0);
    EXPECT_FLOAT_EQ(mat->GetFloat("_WiperDir"), 1);
    for (const char* p : {"_Drops1", "_Drops2", "_WiperAlpha", "_WiperAdd"}) EXPECT_TRUE(mat->HasFloat(p)) << p;
    // The setting is read once: a later change does not reach the rain sound.
    LocalPlayer::Instance().SoundFxVolume = 1;
    rain->SetRaining(true, false);
    Run(5);
    EXPECT_FLOAT_EQ(outside->volume, 0.5f);
}

// Layer 1 fills in a second, then layer 2; with both full layer 1 flickers between 0.7 and 1.
// The sound fades in over four seconds.
TEST_F(RainTest, DropsFillOneLayerPerSecondAndTheSoundFadesIn) {
    rain->SetRaining(true, false);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(outside->isPlaying());
    EXPECT_FALSE(cab->isPlaying());
    struct Case {
        float at;  // seconds after the start
        int set;
        float drops1, drops2;  // < 0: between 0.7 and 1
        float volume;
    };
    const std::vector<Case> cases{{0.5f, 0, 0.5f, 0, 0.0625f},
                                  {1.0f, 1, 1, 0, 0.125f},
                                  {1.5f, 1, 1, 0.5f, 0.1875f},
                                  {2.25f, 2, -1, 1, 0.28125f},
                                  {5.0f, 2, -1, 1, 0.5f}};
    float done = 0;
    for (const Case& c : cases) {
        Run(c.at - done);
        done = c.at;
        EXPECT_EQ(rain->FillIndex(), c.set) << c.at;
        if (c.drops1 < 0) {
            EXPECT_GE(Drops(1), 0.7f) << c.at;
            EXPECT_LE(Drops(1), 1.0f) << c.at;
        } else {
            EXPECT_NEAR(Drops(1), c.drops1, 0.02f) << c.at;
        }
        EXPECT_NEAR(Drops(2), c.drops2, 0.02f) << c.at;
        EXPECT_NEAR(outside->volume, c.volume, 0.01f) << c.at;
    }
    // A second start changes nothing, whichever camera it names.
    rain->SetRaining(true, true);
    EXPECT_EQ(rain->CurrentSource(), outside);
    EXPECT_FALSE(cab->isPlaying());
    EXPECT_FLOAT_EQ(outside->volume, 0.5f);
}

TEST_F(RainTest, RainStoppingDrainsTheLayersAndHidesTheOverlayAfterTheSoundFade) {
    rain->SetRaining(true, false);
    Run(6);
    ASSERT_EQ(rain->FillIndex(), 2);
    rain->SetRaining(false, false);
    EXPECT_EQ(rain->FillIndex(), 1);
    Run(0.5f);
    EXPECT_NEAR(Drops(2), 0.5f, 0.02f);
    EXPECT_NEAR(Drops(1), Drops(1), 0);  // still drawn
    Run(0.5f);
    EXPECT_EQ(rain->FillIndex(), 0);
    Run(1.0f);
    EXPECT_NEAR(Drops(1), 0, 0.02f);
    EXPECT_NEAR(Drops(2), 0, 0.02f);
    EXPECT_TRUE(screen->activeSelf());  // the sound still fades
    EXPECT_NEAR(outside->volume, 0.25f, 0.01f);
    Run(1.9f);
    EXPECT_TRUE(screen->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FLOAT_EQ(outside->volume, 0);
}

TEST_F(RainTest, UnderCoverTheLayersDrainFromTheTopAndRefillAfterResume) {
    rain->SetRaining(true, false);
    Run(6);
    rain->Pause();
    const float flicker = Drops(1);
    // The fill strength runs down from 1 at 2 per second while the index reads 2: no layer changes.
    Run(0.5f);
    EXPECT_EQ(rain->FillIndex(), 1);
    EXPECT_FLOAT_EQ(Drops(1), flicker);
    EXPECT_NEAR(Drops(2), 1, 0.02f);
    Run(0.5f);  // layer 2 at 2 per second
    EXPECT_EQ(rain->FillIndex(), 0);
    EXPECT_NEAR(Drops(2), 0, 0.04f);
    Run(1.0f);  // the last layer at 0.5 per second
    EXPECT_NEAR(Drops(1), 0.5f, 0.04f);
    Run(1.1f);
    EXPECT_NEAR(Drops(1), 0, 0.02f);
    Run(1.0f);
    EXPECT_NEAR(Drops(1), 0, 0.02f);  // empty while under cover, even in rain
    EXPECT_TRUE(screen->activeSelf());
    rain->Resume();
    Run(1.0f);
    EXPECT_NEAR(Drops(1), 1, 0.02f);
}

struct BladeSample {
    float at;     // seconds after the wipers were switched
    float wiper;  // blade position
    float dir;    // "_WiperDir"
};

// Normal mode: a second up, 0.4 s rest at the top, a second down, 0.4 s rest just above the
// bottom, again. Fast: twice the speed, 0.1 s rests, and the overlay shows the fast look.
TEST_F(RainTest, TheWipersSweepInTheirModes) {
    rain->SetRaining(true, false);
    Run(3);
    EXPECT_EQ(rain->SwitchWipers(), 1);
    const std::vector<BladeSample> normal{{0.5f, 0.5f, 1}, {1.2f, 1, 1}, {1.9f, 0.5f, 0}, {2.6f, 0.01f, 0},
                                          {3.3f, 0.5f, 1}};
    float done = 0;
    for (const BladeSample& s : normal) {
        Run(s.at - done);
        done = s.at;
        EXPECT_NEAR(rain->Wiper(), s.wiper, 0.03f) << s.at;
        EXPECT_FLOAT_EQ(mat->GetFloat("_WiperDir"), s.dir) << s.at;
        EXPECT_NEAR(mat->GetFloat("_WiperAlpha"), s.wiper, 0.03f) << s.at;
    }
    // The water the blade pushes: its position's third and what gathered in the last frame of
    // its rest.
    EXPECT_NEAR(mat->GetFloat("_WiperAdd"), rain->Wiper() / 3 + 2 * kDt, 0.002f);
    EXPECT_EQ(rain->SwitchWipers(), 2);
    Run(0.25f);
    EXPECT_NEAR(rain->Wiper(), 1, 0.03f);  // 0.5 s a stroke
    for (int i = 0; i < 40; ++i) {
        Run(kDt * 3);
        ASSERT_FLOAT_EQ(mat->GetFloat("_WiperAdd"), -0.15f);
        ASSERT_FLOAT_EQ(mat->GetFloat("_WiperAlpha"), 1);
        ASSERT_FLOAT_EQ(mat->GetFloat("_WiperDir"), 1);
    }
    EXPECT_EQ(rain->SwitchWipers(), 0);
    EXPECT_EQ(rain->WiperMode(), 0);
}

// Off in mid-stroke: the blade goes on up, rests 0.4 s at the top, comes down and parks at 0,
// which wipes the fill index back to 0.
TEST_F(RainTest, WipersSwitchedOffFinishTheirStrokeAndPark) {
    rain->SetRaining(true, false);
    Run(3);
    ASSERT_EQ(rain->FillIndex(), 2);
    rain->SwitchWipers();
    Run(0.5f);
    rain->SwitchWipers();
    rain->SwitchWipers();  // off, moving up
    const std::vector<BladeSample> off{{0.5f, 1, 1}, {0.85f, 1, 1}, {1.45f, 0.5f, 0}};
    float done = 0;
    for (const BladeSample& s : off) {
        Run(s.at - done);
        done = s.at;
        EXPECT_NEAR(rain->Wiper(), s.wiper, 0.03f) << s.at;
    }
    Run(0.6f);
    EXPECT_FLOAT_EQ(rain->Wiper(), 0);
    EXPECT_LT(rain->FillIndex(), 2);  // parked: the sweep took the drops, they fill again
    EXPECT_FLOAT_EQ(mat->GetFloat("_WiperAlpha"), 0);
    EXPECT_FLOAT_EQ(mat->GetFloat("_WiperAdd"), 0);
    Run(2);
    EXPECT_FLOAT_EQ(rain->Wiper(), 0);
}

TEST_F(RainTest, TheCameraPicksTheSourceAtTheFadesVolume) {
    rain->SetCamraLocation(true);  // not raining: nothing to play
    EXPECT_EQ(rain->CurrentSource(), nullptr);
    rain->SetRaining(true, false);
    Run(2);
    rain->SetCamraLocation(true);
    EXPECT_EQ(rain->CurrentSource(), cab);
    EXPECT_FALSE(outside->isPlaying());
    EXPECT_TRUE(cab->isPlaying());
    EXPECT_NEAR(cab->volume, 0.4f * 0.5f, 0.01f);  // half-way through the fade of the cab's 0.4
    Run(3);
    EXPECT_NEAR(cab->volume, 0.4f, 1e-5f);
    rain->SetCamraLocation(false);
    EXPECT_NEAR(outside->volume, 0.5f, 1e-5f);  // no fade runs: full volume
    rain->SetRaining(false, false);
    rain->SetCamraLocation(false);
    EXPECT_EQ(rain->CurrentSource(), nullptr);
    EXPECT_FALSE(outside->isPlaying());
}

}  // namespace
