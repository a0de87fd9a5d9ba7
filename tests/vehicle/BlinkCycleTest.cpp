/*
 * Checks that the blinking lamps of three vehicle components keep to one rhythm, and that
 * BlinkCycle behaves on its own. The fixture describes a flasher as a set of closures: one builds
 * the scene, the others read the lamp and the light back as a level. One test runs the flashers
 * through a shared table of frames, while the two plain tests call Advance() with a clock they
 * keep themselves and need no engine.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/vehicle/LampTestSupport.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/BeaconLight.h"
#include "vehicle/BlinkCycle.h"
#include "vehicle/TurnSignals.h"

namespace {

// One flashing component switched on, read back as (lamp level, light level or NaN).
struct Flasher {
    std::string name;
    std::function<void()> make;
    std::function<float()> lamp, light;
};

class BlinkCycleTest : public LampTest {
protected:
    // The fixture owns the materials, so they last through the Engine::Reset() between flashers.
    // The light pointers below are set anew by whichever `make` runs.
    std::shared_ptr<Material> left = Lamp("left"), right = Lamp("right"), blue = Lamp("blue"), red = Lamp("red"),
                              single = Lamp("single");
    Light *blueLight = nullptr, *redLight = nullptr, *singleLight = nullptr;

    void LightBar(int mode) {
        blueLight = MakeLight("blue");
        redLight = MakeLight("red");
        auto* b = SceneObject::Create("light bar")->AddComponent<AlarmBeacons>();
        b->BlueBeacon = blue;
        b->RedBeacon = red;
        b->BlueLight = blueLight;
        b->RedLight = redLight;
        b->Initialize();
        b->Activate(mode);
    }

    // Building the list creates no scene objects, since the work waits inside the closures. They
    // capture `this` and so read the light pointers at call time, after `make` has set them. A
    // light is expected at twice the lamp's level, hence the division by 2.
    std::vector<Flasher> Flashers() {
        return {
            {"TurnSignals (right)",
             [this] {
                 SceneObject* o = Dormant("truck");
                 auto* s = o->AddComponent<TurnSignals>();
                 s->DirLeftMat = left;
                 s->DirRightMat = right;
                 // Switched on only after both materials are assigned, so the component has them
                 // from the moment it becomes active.
                 o->SetActive(true);
                 s->SetDirLights(false, true);
             },
             [this] { return right->GetFloat("_Intensity"); }, [] { return NAN; }},
            {"AlarmBeacons (blue)",
             [this] { LightBar(2); },
             [this] { return blue->GetFloat("_Intensity"); }, [this] { return blueLight->intensity / 2; }},
            {"AlarmBeacons (red, the opposite phase)",
             [this] { LightBar(1); },
             [this] { return 1.0f - red->GetFloat("_Intensity"); },
             [this] { return 1.0f - redLight->intensity / 2; }},
            {"BeaconLight",
             [this] {
                 singleLight = MakeLight("lamp");
                 SceneObject* o = Dormant("pole");
                 auto* b = o->AddComponent<BeaconLight>();
                 b->BeaconMat = single;
                 b->Beacon = singleLight;
                 o->SetActive(true);
                 b->Activate(true);
             },
             [this] { return single->GetFloat("_Intensity"); }, [this] { return singleLight->intensity / 2; }},
        };
    }
};

// The phases of one cycle after switching on with the dark level 0.01: dark about 0.2 s,
// rising 0.2 s, bright 0.2 s, falling 0.2 s, then again. A level within one step (0.1) of the
// expected one passes.
TEST_F(BlinkCycleTest, EveryFlashingLampGoesThroughTheSamePhases) {
    // One cycle is 40 frames (0.8 s), so frame 66 is frame 26 of the second cycle and bright
    // again. Frame 16 is 0.32 s, about 0.12 s into the rise: near 0.6, still within the tolerance
    // of 0.51.
    struct Phase {
        int frame;  // frames of 0.02 s after switching on
        float level;
        const char* phase;
    } phases[] = {
        {6, 0.01f, "dark hold"}, {16, 0.51f, "rising"},    {25, 1.01f, "bright hold"},
        {36, 0.51f, "falling"},  {46, 0.01f, "dark again"}, {66, 1.01f, "bright again"},
    };
    for (std::size_t f = 0; f < Flashers().size(); ++f) {
        Engine::Reset();
        Flasher flasher = Flashers()[f];
        flasher.make();
        int frames = 0;
        for (const Phase& p : phases) {
            // `frames` runs on across the phases, so the table must be in rising order of frame.
            for (; frames < p.frame; ++frames) Engine::Frame(kStep);
            EXPECT_NEAR(flasher.lamp(), p.level, 0.11f) << flasher.name << " at frame " << p.frame << ", " << p.phase;
            const float light = flasher.light();
            if (!std::isnan(light)) {
                EXPECT_NEAR(light, p.level, 0.11f) << flasher.name << " light at frame " << p.frame << ", " << p.phase;
            }
        }
    }
}

TEST(BlinkCycle, RampsStopAtTheirEndsAndHoldsLastTwoTenthsOfASecond) {
    BlinkCycle c;
    c.Reset(0.01f);
    float now = 0;
    std::vector<BlinkCycle::Step> steps;
    // Both start at the opposite end of the range, so the first level already replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200; ++i, now += 0.02f) {
        steps.push_back(c.Advance(now, 0.02f));
        lowest = std::min(lowest, c.intensityValue);
        highest = std::max(highest, c.intensityValue);
    }
    // Exact ends show that the ramp is cut off at its limits; steps of 0.1 added up freely would
    // drift or overshoot.
    EXPECT_FLOAT_EQ(lowest, 0.01f);
    EXPECT_FLOAT_EQ(highest, 1.01f);
    // Peaks come once a cycle, 0.8 s apart.
    std::vector<int> peaks;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        if (steps[i] == BlinkCycle::Step::ReachedTop) peaks.push_back(i);
    // The 200 steps cover 4 s, which is five cycles of 0.8 s.
    ASSERT_GE(peaks.size(), 4u);
    for (std::size_t i = 1; i < peaks.size(); ++i) EXPECT_EQ(peaks[i] - peaks[i - 1], 40);
}

TEST(BlinkCycle, KeepsItsPhaseAndLevelWhileOff) {
    BlinkCycle c;
    c.Reset(0.01f);
    float now = 0;
    for (int i = 0; i < 15; ++i, now += 0.02f) c.Advance(now, 0.02f);  // rising
    const BlinkCycle kept = c;
    // Only the clock jumps, while the step passed in stays 0.02 s. The level must therefore rise
    // by one ordinary step of 0.1 and not by 5 s worth.
    now += 5.0f;  // switched off for 5 s: no steps
    EXPECT_EQ(c.Advance(now, 0.02f), BlinkCycle::Step::Rising);
    EXPECT_NEAR(c.intensityValue, kept.intensityValue + 0.1f, 1e-5f);
}

}  // namespace
