/*
 * Checks how a truck is set up from game settings and from a vehicle record. The first tests call
 * the TruckSetup functions directly with tables of inputs and expected results, including zero,
 * negative and non-finite values. The fixture below them builds a record with an engine, a gearbox
 * and a tank, plus a truck whose chassis has one fuel tank; its tests read the outcome back
 * through the VehicleInputManager's drivetrain and fuel calls. SetProperties has to come before
 * those reads, because it carries the record over to the truck. Tests that create scene objects
 * reset the Engine before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/EngineData.h"
#include "core/GearboxData.h"
#include "core/QVTools.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/TruckSetup.h"
#include "vehicle/TruckChassis.h"
#include "vehicle/VehicleInputManager.h"

using TruckSetup::GearboxSetup;

// A setting becomes a gearbox number plus three flags: 0 is automatic, 1 semi-automatic and 2
// manual, while 100 and -1 fall back to 0. Vehicle 20 never reaches 2 here: its manual setting
// comes out as 1, with the shifter and automatic flags left as authored.
TEST(TruckSetupTest, GearboxSettingsAndTheirFlags) {
    struct Case {
        const char* name;
        int vehicle, setting;
        GearboxSetup authored, expected;
    };
    // The fields are gearbox, autoReverse, shifter and automatic, in that order. The two authored
    // sets differ in the shifter flag alone, so a row using the second one shows whether that flag
    // is kept or overwritten.
    const GearboxSetup plain{0, true, false, true};
    const GearboxSetup shifterAuthored{0, true, true, true};
    const Case cases[] = {
        {"automatic", 0, 0, plain, {0, true, false, true}},
        {"semi-automatic: no auto-reverse", 0, 1, plain, {1, false, false, true}},
        {"manual", 0, 2, plain, {2, false, true, false}},
        {"vehicle 20 manual is semi-automatic", 20, 2, plain, {1, false, false, true}},
        {"vehicle 20 keeps its authored flags", 20, 2, shifterAuthored, {1, false, true, true}},
        {"vehicle 20 automatic", 20, 0, plain, {0, true, false, true}},
        {"none (100) is automatic", 0, 100, plain, {0, true, false, true}},
        {"none on vehicle 20", 20, 100, plain, {0, true, false, true}},
        {"a negative setting is automatic", 0, -1, plain, {0, true, false, true}},
        {"automatic keeps an authored shifter", 0, 0, shifterAuthored, {0, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GearboxSetup s = TruckSetup::Gearbox(c.vehicle, c.setting, c.authored);
        EXPECT_EQ(s.gearbox, c.expected.gearbox);
        EXPECT_EQ(s.autoReverse, c.expected.autoReverse);
        EXPECT_EQ(s.shifter, c.expected.shifter);
        EXPECT_EQ(s.automatic, c.expected.automatic);
    }
}

TEST(TruckSetupTest, SpringRatesFromTheMassNeverDivideByZero) {
    struct Case {
        float mass;
        int wheels;
        float travel;
        bool rated;
        float front, rear;
    };
    // The front axle takes 0.9 and the rear 1.1 of the computed rate. With six wheels and a travel
    // of 0.2 that is 8000 * 9.8 / 6 / 0.2 * 1.25 = 81666.7, so 73500 and 89833.3. The unrated rows
    // expect no value at all rather than an infinite or not-a-number rate.
    const Case cases[] = {
        {8000, 4, 0.25f, true, 88200.0f, 107800.0f},  // k = 8000 * 9.8 / 4 / 0.25 * 1.25 = 98000
        {8000, 6, 0.2f, true, 73500.0f, 89833.3f},
        {8000, 0, 0.25f, false, 0, 0},
        {8000, 4, 0.0f, false, 0, 0},
        {8000, 4, -0.1f, false, 0, 0},
        {8000, 4, std::nanf(""), false, 0, 0},
        {std::numeric_limits<float>::infinity(), 4, 0.25f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg, " << c.wheels << " wheels, travel " << c.travel);
        const auto rates = TruckSetup::Springs(c.mass, c.wheels, c.travel, 0.9f, 1.1f);
        ASSERT_EQ(rates.has_value(), c.rated);
        if (!rates) continue;
        EXPECT_NEAR(rates->front, c.front, 0.1f);
        EXPECT_NEAR(rates->rear, c.rear, 0.1f);
    }
}

TEST(TruckSetupTest, SpringsGoFrontAndRearAndStayWhenUnrated) {
    Engine::Reset();
    SceneObject* truck = SceneObject::Create("Truck");
    // Three axles with two wheels each make six wheels, so mass 8000 and travel 0.2 must give the
    // same rates as the six-wheel row of the table above.
    std::vector<ChassisAxle> axles(3);
    for (ChassisAxle& a : axles) {
        // A start value far from the expected rates, so an axle that was skipped would show.
        a.springRate = 1.0f;
        for (int i = 0; i < 2; ++i) a.wheels.emplace_back(&SceneObject::Create("Wheel", &truck->transform())->transform());
    }
    axles[1].suspensionTravel = 0.2f;
    ASSERT_TRUE(TruckSetup::ApplySprings(axles, 8000, 0.9f, 1.1f));
    EXPECT_NEAR(axles[0].springRate, 73500.0f, 0.1f);
    EXPECT_NEAR(axles[1].springRate, 89833.3f, 0.1f);
    EXPECT_NEAR(axles[2].springRate, 89833.3f, 0.1f);

    // Zero travel on the second axle alone is enough to refuse the rating. The mass changes to
    // 9000 too, so a rate written despite the refusal would not match the old 73500.
    axles[1].suspensionTravel = 0.0f;
    EXPECT_FALSE(TruckSetup::ApplySprings(axles, 9000, 0.9f, 1.1f));
    EXPECT_NEAR(axles[0].springRate, 73500.0f, 0.1f) << "unchanged";
    std::vector<ChassisAxle> one(1);
    EXPECT_FALSE(TruckSetup::ApplySprings(one, 9000, 0.9f, 1.1f)) << "no rear axle";
    Engine::Reset();
}

TEST(TruckSetupTest, CameraIndexAndChromeReflection) {
    struct Case {
        int cam, count, index;
    };
    // An index from 0 to count - 1 is kept and one outside that range becomes 0, which is also the
    // answer when the count is 0. Of five cameras, 4 stays 4 and 5 wraps to 0.
    for (const Case& c : {Case{2, 5, 2}, Case{4, 5, 4}, Case{5, 5, 0}, Case{-1, 5, 0}, Case{-7, 5, 0}, Case{0, 0, 0}, Case{3, 0, 0}})
        EXPECT_EQ(TruckSetup::CameraIndex(c.cam, c.count), c.index) << c.cam << " of " << c.count;
    EXPECT_EQ(TruckSetup::ChromeReflection(1.0f), QVTools::reflectiongrey);
    EXPECT_EQ(TruckSetup::ChromeReflection(0.0f), Color::black);
}

TEST(TruckSetupTest, HeadlampsAtSpawnFromDuskToDawn) {
    struct Case {
        float timeOfDay;
        bool on;
    };
    // The time is a fraction of the day and both limits belong to the lit side: 0.2 (04:48) and
    // 0.8 (19:12) are on, 0.21 and 0.79 are off.
    for (const Case& c : {Case{0.0f, true}, Case{0.2f, true}, Case{0.21f, false}, Case{0.5f, false}, Case{0.79f, false},
                          Case{0.8f, true}, Case{23.0f / 24.0f, true}, Case{1.0f, true}})
        EXPECT_EQ(TruckSetup::HeadlampsAtSpawn(c.timeOfDay), c.on) << c.timeOfDay;
}

// A small truck and a record of vehicle 20, an id past the catalogue's.
class TruckSetupRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneObject* rec = SceneObject::Create("Vehicle20");
        vp = rec->AddComponent<VehicleProperties>();
        vp->ID = 20;
        auto engine = std::make_shared<EngineData>();
        engine->TorqueCurve = {{1000, 300}, {2000, 400}, {3000, 350}};
        engine->FuelConsumption = 20.0f;
        vp->Engine = engine;
        auto gearbox = std::make_shared<GearboxData>();
        // The position in this list is the gear number: reverse at 0, neutral at 1 and the first
        // forward ratio, 4, at 2, which is the value expected of d.first.
        gearbox->Gears = {-5, 0, 4, 2.5f, 1.6f, 1.2f, 1};
        gearbox->FinalDrive = 4.5f;
        gearbox->ShiftTime = 0.4f;
        vp->Gearbox = gearbox;
        vp->Tank = 80.0f;
        vp->SetFuel(500.0f);

        truck = SceneObject::Create("Truck");
        auto* chassis = truck->AddComponent<TruckChassis>();
        chassis->fuelTanks.emplace_back(&SceneObject::Create("FuelTank", &truck->transform())->transform());
        vim = truck->AddComponent<VehicleInputManager>();
    }
    void TearDown() override { Engine::Reset(); }

    VehicleProperties* vp = nullptr;
    SceneObject* truck = nullptr;
    VehicleInputManager* vim = nullptr;
};

TEST_F(TruckSetupRecordTest, EngineGearboxAndTankFromTheRecord) {
    vim->SetProperties(*vp, true);
    const Drivetrain& d = vim->GetDrivetrain();
    EXPECT_EQ(d.shiftTime, 0.4f);
    EXPECT_EQ(d.gearRatios, (std::vector<float>{-5, 0, 4, 2.5f, 1.6f, 1.2f, 1}));
    EXPECT_EQ(d.finalDriveRatio, 4.5f);
    EXPECT_EQ(d.first, 2);
    EXPECT_EQ(d.fuelConsumptionAtConstantSpeed(), 20.0f);
    EXPECT_EQ(d.maxRPM, 2900.0f);
    EXPECT_EQ(d.shiftUpRPM, 2500.0f);
    EXPECT_EQ(vim->GetFuelTank()->tankCapacity(), 80.0f);
    EXPECT_EQ(vim->GetFuelLevel(), 80.0f) << "more fuel than the tank holds starts full";
    // Taking 100 out of 80 stops at 0 and leaves no debt behind, so the 30 added next show up in
    // full.
    vim->AddFuel(-100.0f);
    EXPECT_EQ(vim->GetFuelLevel(), 0.0f);
    vim->AddFuel(30.0f);
    EXPECT_EQ(vim->GetFuelLevel(), 30.0f);
}

TEST_F(TruckSetupRecordTest, VehicleTwentyWithTheManualGearboxAssemblesAsSemiAutomatic) {
    vim->SetProperties(*vp, true);
    // A gear other than first, so that the return to first made by SetGearbox can be seen.
    vim->GetDrivetrain().gear = 5;
    vim->SetGearbox(vp->ID, 2);
    // This has to be a copy: the next SetGearbox changes the same drivetrain, and the two outcomes
    // are compared afterwards.
    const Drivetrain manual = vim->GetDrivetrain();
    const int manualSetting = vim->Gearbox();
    vim->GetDrivetrain().autoReverse = true;  // back to the authored flags
    vim->SetGearbox(vp->ID, 1);
    const Drivetrain& semi = vim->GetDrivetrain();
    EXPECT_EQ(manualSetting, 1);
    EXPECT_EQ(vim->Gearbox(), 1);
    EXPECT_FALSE(manual.autoReverse);
    EXPECT_EQ(manual.shifter, semi.shifter);
    EXPECT_FALSE(manual.shifter) << "left as authored";
    EXPECT_TRUE(manual.automatic) << "left as authored";
    EXPECT_EQ(manual.gear, manual.first) << "starts in first";

    // With another id the same setting 2 gives the real manual gearbox, so the swap to
    // semi-automatic depends on the id passed in and not on the record's gears.
    vp->ID = 3;
    vim->SetGearbox(vp->ID, 2);
    EXPECT_TRUE(vim->GetDrivetrain().shifter);
    EXPECT_FALSE(vim->GetDrivetrain().automatic);
    EXPECT_EQ(vim->Gearbox(), 2);
}
