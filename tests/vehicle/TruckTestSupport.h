#pragma once
#include <cmath>

#include "core/LocalPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "tests/platform/physics/PhysicsTestSupport.h"
#include "vehicle/CarController.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/SoundController.h"
#include "vehicle/TruckAssembly.h"

// A controller driven by the test: pedals, steering and a gear to ask for (-1: keep).
class ScriptedDriver : public CarController {
public:
    float pedal = 0.0f, brakePedal = 0.0f, steer = 0.0f, handbrake = 0.0f, clutch = 0.0f;
    bool start = false;
    int gear = -1;

    void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int& g) override {
        t = pedal;
        b = brakePedal;
        s = steer;
        h = handbrake;
        c = clutch;
        e = start;
        if (gear >= 0) g = gear;
    }
};

const char* const kClips[] = {"Pressure", "Reverse", "Grind", "Siren", "Engine", "Idle", "Shift", "Stop"};

// A truck on a flat road with its sounds (clips of 2 s registered) and a scripted driver;
// random numbers seeded.
class TruckTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LocalPlayer::ResetInstance();
        Random::InitState(7);
        for (const char* clip : kClips) AudioClip::Register(AudioClip::Create(clip, 2.0f));
    }
    void TearDown() override {
        AudioClip::ClearRegistry();
        LocalPlayer::ResetInstance();
        PhysicsTest::TearDown();
    }

    // The test truck on a flat road, with its sounds and the scripted driver.
    void Place(bool automatic = true) {
        MeshRoad("Road", 4000, 6);
        TruckFigures f;
        f.torqueCurve = {{600, 500}, {1000, 800}, {1400, 900}, {1800, 880}, {2200, 780}, {2600, 620}};
        truck = AssembleTruck("Truck", f, Vector3(0, 0.05f, -1800.0f));
        truck->drivetrain.automatic = automatic;
        truck->drivetrain.autoReverse = automatic;
        sound = truck->sceneObject().AddComponent<SoundController>();
        sound->pressure = "Pressure";
        sound->reverse = "Reverse";
        sound->grindGears = "Grind";
        sound->siren = "Siren";
        sound->engineThrottle = "Engine";
        sound->engineNoThrottle = "Idle";
        sound->shiftTrigger = "Shift";
        sound->EngineStop = "Stop";
        driver = truck->sceneObject().AddComponent<ScriptedDriver>();
    }
    Drivetrain& drive() const { return truck->drivetrain; }
    static void Seconds(float s) { Step(static_cast<int>(std::lround(s / Time::fixedDeltaTime))); }
    float Speed() const { return truck->ForwardSpeed(); }

    CarPhysics* truck = nullptr;
    SoundController* sound = nullptr;
    ScriptedDriver* driver = nullptr;
};

