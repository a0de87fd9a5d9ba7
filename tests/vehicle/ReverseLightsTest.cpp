/*
 * Checks how a reverse lamp follows the gear, by reading the _Intensity of its material as time
 * runs. Make builds a lamp that reads the fixture's own drivetrain, so changing the gear there
 * between runs steers it.
 */
#include "tests/vehicle/LampTestSupport.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/ReverseLights.h"

namespace {

class ReverseLightsTest : public LampTest {
protected:
    // The fields are set while the object is dormant and it is activated last, so that start-up
    // already finds the material and the setting.
    ReverseLights* Make(std::shared_ptr<Material> mat, float initial) {
        SceneObject* o = Dormant("truck");
        auto* r = o->AddComponent<ReverseLights>();
        r->ReverseMat = std::move(mat);
        r->InitialIntensity = initial;
        r->drivetrain = [this]() -> const Drivetrain* { return &drivetrain; };
        o->SetActive(true);
        return r;
    }
    Drivetrain drivetrain;
};

// An InitialIntensity of 0 keeps the material's own level as the dark one; 0.2 replaces it and is
// written to the material.
TEST_F(ReverseLightsTest, DarkLevelFromTheSettingOrTheMaterial) {
    auto authored = Lamp("reverse");  // 0.5
    EXPECT_FLOAT_EQ(Make(authored, 0.0f)->startValue, 0.5f);
    EXPECT_FLOAT_EQ(authored->GetFloat("_Intensity"), 0.5f);
    auto set = Lamp("reverse");
    EXPECT_FLOAT_EQ(Make(set, 0.2f)->startValue, 0.2f);
    EXPECT_FLOAT_EQ(set->GetFloat("_Intensity"), 0.2f);
}

// Engaging reverse brings the lamp to full in about 0.1 s, leaving it fades it as fast.
TEST_F(ReverseLightsTest, FadesInWithReverseAndOutWithout) {
    auto mat = Lamp("reverse");
    ReverseLights* r = Make(mat, 0.05f);
    drivetrain.gear = drivetrain.first;
    Run(0.2f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Intensity"), 0.05f);
    struct Step {
        int gear;
        float after;
        float low, high;
    } steps[] = {
        {0, 0.06f, 0.6f, 0.7f},   // three steps in: 0.05 + 0.6
        {0, 0.06f, 1.05f, 1.26f},  // full, at most one step over
        {0, 0.5f, 1.05f, 1.26f},  // holds
        {1, 0.06f, 0.4f, 0.7f},   // neutral: fading out
        {1, 0.1f, -0.16f, 0.05f},  // dark again, at most one step under
    };
    // The steps run on from one another, each starting at the level the last one left. One update
    // moves the lamp by 0.2, so the bounds allow 1.05 + 0.2 at the top and 0.05 - 0.2 at the
    // bottom, with 0.01 to spare.
    for (const Step& s : steps) {
        drivetrain.gear = s.gear;
        Run(s.after);
        EXPECT_GE(mat->GetFloat("_Intensity"), s.low) << s.gear << " " << s.after;
        EXPECT_LE(mat->GetFloat("_Intensity"), s.high) << s.gear << " " << s.after;
        EXPECT_FLOAT_EQ(r->intensityValue, mat->GetFloat("_Intensity"));
    }
}

TEST_F(ReverseLightsTest, WithoutMaterialOrDrivetrainNothingMoves) {
    ReverseLights* r = Make(nullptr, 0.0f);
    drivetrain.gear = drivetrain.firstReverse;
    Run(0.2f);
    EXPECT_FLOAT_EQ(r->intensityValue, 0.0f);
    auto mat = Lamp("reverse");
    r->Initialize(mat);
    EXPECT_FLOAT_EQ(r->intensityValue, 0.5f) << "the material's own level";
    // Reverse is still engaged here, so it is the missing drivetrain alone that holds the lamp at
    // 0.5.
    r->drivetrain = nullptr;
    Run(0.2f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Intensity"), 0.5f);
}

}  // namespace
