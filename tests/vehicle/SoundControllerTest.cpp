/*
 * Checks which sounds a truck plays, and how loud and how high, for a given state of its
 * drivetrain. Each test places a truck, steps once so that the sound sources exist, writes gear,
 * speed, rpm or flags straight into the drivetrain, and then calls PhysicsStep or Update by hand
 * to see the effect of that one call. Settings that are read at start-up, such as the effects
 * volume and the light bar, have to be in place before the first step.
 */
#include <cmath>
#include <vector>

#include "TruckTestSupport.h"
#include "vehicle/AlarmBeacons.h"

namespace {

class SoundControllerTest : public TruckTest {};

TEST_F(SoundControllerTest, OnlyAManualGearboxGrinds) {
    for (bool automatic : {false, true}) {
        Engine::Reset();
        Place(automatic);
        Step(1);
        EXPECT_EQ(sound->grindGearsSource.get() != nullptr, !automatic);
        drive().grindGears = true;
        sound->PhysicsStep(0.02f);
        // The flag acts as a request that playing the grind uses up: with a manual gearbox it is
        // cleared, with an automatic one nothing consumes it.
        EXPECT_EQ(drive().grindGears, automatic) << "the flag stays set without a grind sound";
        // The short circuit matters: an automatic truck has no grind source to dereference.
        EXPECT_TRUE(automatic || sound->grindGearsSource->isPlaying());
    }
}

TEST_F(SoundControllerTest, TheSirenLoopsInModeOneOnly) {
    Place();
    auto* bar = SceneObject::Create("LightBar", &truck->transform())->AddComponent<AlarmBeacons>();
    // The light bar must be assigned before the first step, because the siren source is made at
    // start-up only when there is one.
    sound->alarm = bar;
    Step(1);
    ASSERT_TRUE(sound->sirenSource);
    EXPECT_TRUE(sound->sirenSource->loop);
    struct Case {
        int mode;
        bool playing;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{1, true}, Case{0, false}}) {
        bar->Activate(c.mode);
        sound->PhysicsStep(0.02f);
        EXPECT_EQ(sound->sirenSource->isPlaying(), c.playing) << c.mode;
    }
    // Without a light bar at start-up there is no siren at all.
    Engine::Reset();
    Place();
    Step(1);
    EXPECT_FALSE(sound->sirenSource);
}

TEST_F(SoundControllerTest, ReverseBeeperWhileBackingUp) {
    Place();
    Step(1);
    struct Case {
        bool reverse;
        float speed;
        bool beeping;
    };
    // Reverse gear alone is not enough: at 0.05 the truck counts as standing and stays silent, at
    // 0.2 it beeps.
    for (const Case& c : {Case{true, 1, true}, Case{true, 0.05f, false}, Case{false, 1, false}, Case{true, 0.2f, true}}) {
        drive().gear = c.reverse ? drive().firstReverse : drive().first;
        drive().velo = c.speed;
        sound->PhysicsStep(0.02f);
        EXPECT_EQ(sound->reverseSource->isPlaying(), c.beeping) << c.reverse << " " << c.speed;
    }
}

TEST_F(SoundControllerTest, VolumesFollowTheEffectsVolume) {
    LocalPlayer::Instance().SoundFxVolume = 0.5f;
    Place(false);
    auto* bar = SceneObject::Create("LightBar", &truck->transform())->AddComponent<AlarmBeacons>();
    sound->alarm = bar;
    Step(1);
    EXPECT_FLOAT_EQ(sound->pressureSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(sound->reverseSource->volume, 0.5f);
    // Each source scales the effects volume of 0.5 by its own factor: 0.75 for the grind, 0.65 for
    // the siren, 1.1 for the engine stop and 0.2 for the ABS.
    EXPECT_FLOAT_EQ(sound->grindGearsSource->volume, 0.375f);
    EXPECT_FLOAT_EQ(sound->sirenSource->volume, 0.325f);
    EXPECT_FLOAT_EQ(sound->EngineStopSource->volume, 0.55f);
    EXPECT_FLOAT_EQ(sound->ABSTriggerSource->volume, 0.1f);
    EXPECT_FLOAT_EQ(sound->reverseSource->minDistance, 3.0f);
    EXPECT_FLOAT_EQ(sound->reverseSource->maxDistance, 50.0f);
}

TEST_F(SoundControllerTest, EngineLayersFollowTheEngineSpeed) {
    LocalPlayer::Instance().SoundFxVolume = 0.5f;
    Place();
    Step(1);
    struct Case {
        bool automatic;
        float rpm, throttle, top;
        float idleVolume, throttleVolume, pitch;
    };
    // With r = rpm / top, the idle layer is r * 0.35 * (1 - throttle), the throttle layer r * 0.35
    // * (0.2 + throttle) and the pitch 0.5 + r. The third case has r = 4000 / 2000 = 2, giving
    // 0.7, 0.14 and 2.5. An automatic takes its shift-up rpm as top, a manual its maximum rpm. A
    // top of 0 makes r count as 0.
    for (const Case& c : {Case{true, 1000, 0.5f, 2000, 0.5f * 0.5f * 0.35f, 0.5f * 0.5f * 0.35f + 0.5f * 0.35f * 0.2f, 1},
                          Case{false, 3000, 1, 6000, 0, 0.5f * 0.35f * 1.2f, 1},
                          Case{true, 4000, 0, 2000, 0.7f, 0.14f, 2.5f},
                          Case{true, 1000, 1, 0, 0, 0, 0.5f}}) {  // no shift point: silent, no 1 / 0
        drive().automatic = c.automatic;
        (c.automatic ? drive().shiftUpRPM : drive().maxRPM) = c.top;
        drive().rpm = c.rpm;
        drive().throttle = c.throttle;
        sound->PhysicsStep(0.02f);
        // The layer is capped at 1 first and scaled by the effects volume of 0.5 afterwards.
        EXPECT_NEAR(sound->engineNoThrottleSource->volume, std::min(c.idleVolume, 1.0f) * 0.5f, 1e-5f) << c.rpm;
        EXPECT_NEAR(sound->engineThrottleSource->volume, std::min(c.throttleVolume, 1.0f) * 0.5f, 1e-5f) << c.rpm;
        EXPECT_NEAR(sound->engineThrottleSource->pitch, c.pitch, 1e-5f) << c.rpm;
    }
}

TEST_F(SoundControllerTest, IdleHissAndEngineStop) {
    Place();
    Step(1);
    // The first idle hiss comes 10 to 30 s after start-up.
    EXPECT_GE(sound->pressureTime, Time::time + 10.0f - 0.05f);
    EXPECT_LE(sound->pressureTime, Time::time + 30.0f);
    // Putting the deadline just behind the present makes the next Update hiss without waiting; the
    // wait after that is 20 to 40 s.
    sound->pressureTime = Time::time - 0.01f;
    drive().rpm = drive().minRPM + 100;
    sound->Update();
    EXPECT_EQ(sound->pressurePlays(), 1);
    EXPECT_GE(sound->pressureTime, Time::time + 20.0f);
    EXPECT_LE(sound->pressureTime, Time::time + 40.0f);
    // With the engine off the hiss is skipped, and the next one still set.
    sound->pressureSource->Stop();
    sound->pressureTime = Time::time - 0.01f;
    drive().rpm = 0;
    sound->Update();
    EXPECT_EQ(sound->pressurePlays(), 1);
    EXPECT_GT(sound->pressureTime, Time::time);
    // The engine stop plays once as the engine dies, again only after it has run again.
    std::vector<bool> stops;
    // In multiples of the minimum rpm: 0.4 plays the stop, and 0.8 is still below 1, so it does
    // not count as running and the drop to 0.2 stays silent. Only 1.2 arms the sound again for
    // 0.1.
    for (float rpm : {1.5f, 0.4f, 0.3f, 0.8f, 0.2f, 1.2f, 0.1f}) {
        // Silenced before each Update, so that isPlaying tells whether this very call started the
        // sound.
        sound->EngineStopSource->Stop();
        drive().rpm = rpm * drive().minRPM;
        sound->Update();
        stops.push_back(sound->EngineStopSource->isPlaying());
    }
    EXPECT_EQ(stops, (std::vector<bool>{false, true, false, false, false, false, true}));
}

TEST_F(SoundControllerTest, AShiftClicksOnce) {
    Place(false);
    Step(1);
    drive().shiftTriggered = true;
    sound->PhysicsStep(0.02f);
    // The first step clears the flag, so this second one must not add another click.
    sound->PhysicsStep(0.02f);
    EXPECT_FALSE(drive().shiftTriggered);
    EXPECT_EQ(sound->shiftTriggerSource->oneShots().size(), 1u);
}

}  // namespace
