/*
 * Checks the flashing lamps of the light bar and of a single beacon by stepping the engine and
 * sampling material intensity, light state and siren state. A lamp's level lives in its material's
 * "_Intensity", and the matching Light is expected to follow it at twice the value. Materials and
 * lights must be bound before Initialize, or before the object is activated for the single beacon,
 * because that step puts them at the dark level.
 */
#include <algorithm>

#include "tests/vehicle/LampTestSupport.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/BeaconLight.h"

namespace {

class AlarmBeaconsTest : public LampTest {
protected:
    // The base set-up goes first and Initialize last, once all four references are in place.
    void SetUp() override {
        LampTest::SetUp();
        blueLight = MakeLight("blue light");
        redLight = MakeLight("red light");
        beacons = SceneObject::Create("light bar")->AddComponent<AlarmBeacons>();
        beacons->BlueBeacon = blue;
        beacons->RedBeacon = red;
        beacons->BlueLight = blueLight;
        beacons->RedLight = redLight;
        beacons->Initialize();
    }
    // Created with the fixture object, so they exist before SetUp runs.
    std::shared_ptr<Material> blue = Lamp("blue"), red = Lamp("red");
    Light *blueLight = nullptr, *redLight = nullptr;
    AlarmBeacons* beacons = nullptr;
};

TEST_F(AlarmBeaconsTest, InitializeDarkensAndSwitchesTheLightsOff) {
    for (const auto& m : {blue, red}) EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 0.01f);
    for (Light* l : {blueLight, redLight}) {
        EXPECT_FLOAT_EQ(l->intensity, 0.01f);
        EXPECT_FALSE(l->enabled());
    }
    EXPECT_EQ(beacons->Active(), 0);
    EXPECT_FALSE(beacons->IsSirenActive());
}

// Each mode for 2 s: whether the lamps flashed, the lights are on and the siren sounds.
TEST_F(AlarmBeaconsTest, TheSirenSoundsOnlyInModeOneAndTheLampsFlashInOneAndTwo) {
    struct Case {
        int mode;
        bool siren, lightsOn, flashes;
    } cases[] = {{1, true, true, true}, {2, false, true, true}, {0, false, false, false}, {2, false, true, true}};
    // The modes change without a new Initialize. Mode 2 comes up again after 0, which shows that
    // switching off does not prevent a restart.
    for (const Case& c : cases) {
        beacons->Activate(c.mode);
        EXPECT_EQ(beacons->Active(), c.mode);
        EXPECT_EQ(beacons->IsSirenActive(), c.siren) << c.mode;
        // Starting values outside the range of levels, so the first sample replaces them.
        float blueLow = 9, blueHigh = -9, redLow = 9, redHigh = -9;
        float before = blue->GetFloat("_Intensity");
        for (int i = 0; i < 100; ++i) {
            Engine::Frame(kStep);
            // The lights follow the level every frame; the lamps whenever it changes.
            const bool changed = blue->GetFloat("_Intensity") != before;
            before = blue->GetFloat("_Intensity");
            blueLow = std::min(blueLow, blue->GetFloat("_Intensity"));
            blueHigh = std::max(blueHigh, blue->GetFloat("_Intensity"));
            redLow = std::min(redLow, red->GetFloat("_Intensity"));
            redHigh = std::max(redHigh, red->GetFloat("_Intensity"));
            // Between changes the lamp holds its level while the light may already have moved on,
            // so the two are compared only in a frame where the lamp changed. With blue at 1.01
            // the blue light is 2.02 and the red one (1 - 1.01) * 2 = -0.02.
            if (c.flashes && changed) {
                EXPECT_NEAR(blueLight->intensity, blue->GetFloat("_Intensity") * 2, 1e-5f);
                EXPECT_NEAR(redLight->intensity, (1 - blue->GetFloat("_Intensity")) * 2, 1e-5f);
            }
        }
        EXPECT_EQ(blueLight->enabled(), c.lightsOn) << c.mode;
        EXPECT_EQ(redLight->enabled(), c.lightsOn) << c.mode;
        if (c.flashes) {
            // Blue between the dark level and one above it, red the opposite.
            EXPECT_NEAR(blueLow, 0.01f, 1e-5f);
            EXPECT_NEAR(blueHigh, 1.01f, 1e-5f);
            // Red is 1 minus blue: 1 - 1.01 = -0.01 at the low end and 1 - 0.01 = 0.99 at the high
            // end.
            EXPECT_NEAR(redLow, -0.01f, 1e-5f);
            EXPECT_NEAR(redHigh, 0.99f, 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(blueHigh, 0.01f) << "off: both at the dark level";
            EXPECT_FLOAT_EQ(redHigh, 0.01f);
        }
    }
}

TEST_F(AlarmBeaconsTest, TheFirstPersonViewTakesLayerElevenOutOfTheLightsOnly) {
    // 2048 is 1 << 11, the bit of layer 11, and this mask has it set. Clearing it gives 0x070F and
    // setting it again gives 0x0F0F, so the other layers must come through unchanged.
    redLight->cullingMask = 0x0F0F;
    // With one reference empty, the call has to skip that light and still treat the other.
    beacons->BlueLight = Ref<Light>();  // a bar with one light
    beacons->SetFirstPersonCamera(true);
    EXPECT_EQ(redLight->cullingMask, 0x0F0F & ~2048);
    EXPECT_EQ(blueLight->cullingMask, -1) << "no longer the bar's";
    beacons->SetFirstPersonCamera(false);
    EXPECT_EQ(redLight->cullingMask, 0x0F0F | 2048);
}

TEST_F(AlarmBeaconsTest, BeaconLightOffReturnsToTheDarkLevel) {
    Light* lamp = MakeLight("lamp");
    auto mat = Lamp("lamp");
    // Kept inactive until material and light are bound; the checks after activation then see the
    // dark level already applied.
    SceneObject* o = Dormant("pole");
    auto* b = o->AddComponent<BeaconLight>();
    b->BeaconMat = mat;
    b->Beacon = lamp;
    o->SetActive(true);
    EXPECT_FALSE(lamp->enabled());
    EXPECT_FLOAT_EQ(mat->GetFloat("_Intensity"), 0.01f);
    b->Activate(true);
    EXPECT_TRUE(lamp->enabled());
    // One sample after half a second: the lamp has to be at its bright level at that moment, not
    // merely to have passed it.
    Run(0.5f);
    EXPECT_GT(mat->GetFloat("_Intensity"), 0.9f);
    b->Activate(false);
    EXPECT_FALSE(lamp->enabled());
    EXPECT_FLOAT_EQ(mat->GetFloat("_Intensity"), 0.01f);
    EXPECT_FLOAT_EQ(lamp->intensity, 0.01f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Intensity"), 0.01f) << "off: no flashing";
}

}  // namespace
