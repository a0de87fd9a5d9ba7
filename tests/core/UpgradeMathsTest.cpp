/*
 * Checks the arithmetic that turns a vehicle's base data and its upgrades into the values used for
 * driving and pumping. The first tests take EngineData alone: torque read off a curve, and the
 * peaks of power and torque. The rest build one vehicle with a known engine, gearbox and tank,
 * hang upgrades or pumps below it and compare the combined getters. Whether an item counts depends
 * on the ids held by LocalPlayer and, for upgrades, on the vehicle's list of switched-off ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/EngineData.h"
#include "core/GearboxData.h"
#include "core/LocalPlayer.h"
#include "core/PumpProperties.h"
#include "core/UpgradeProperties.h"
#include "core/VehicleProperties.h"
#include "tests/core/CatalogueTestSupport.h"

namespace {

// Without a fuel argument the engine uses 0, so as an upgrade it alters the torque and leaves the
// summed fuel use alone.
std::shared_ptr<EngineData> MakeEngine(std::vector<TorqueCurveData> curve, float fuel = 0.0f) {
    auto e = std::make_shared<EngineData>();
    e->TorqueCurve = std::move(curve);
    e->FuelConsumption = fuel;
    return e;
}

std::shared_ptr<GearboxData> MakeGearbox(std::vector<float> gears, float finalDrive, float shiftTime) {
    auto g = std::make_shared<GearboxData>();
    g->Gears = std::move(gears);
    g->FinalDrive = finalDrive;
    g->ShiftTime = shiftTime;
    return g;
}

// Shared by the EngineData tests and the fixture's base engine, so the expected numbers in both
// depend on these two points.
const std::vector<TorqueCurveData> kCurve{{1000, 400}, {2000, 600}};

}  // namespace

TEST(EngineDataTest, TorqueAtRpmFollowsTheCurveAndFallsToZeroAt10000) {
    EngineData engine;
    engine.TorqueCurve = kCurve;
    // Below the first point torque runs in a straight line from 0, so 500 rpm gives 200. Past the
    // last point the values follow its torque times (1 - rpm / 10000): 600 * 0.5 is 300 at 5000
    // rpm. That makes a step just after the end, from 600 at 2000 rpm to 480 at 2001, and nothing
    // goes below 0.
    const struct {
        int rpm, torque;
    } cases[] = {{0, 0},      {500, 200},  {1000, 400}, {1500, 500}, {2000, 600},
                 {2001, 480}, {5000, 300}, {10000, 0},  {12000, 0},  {-300, 0}};
    for (const auto& c : cases) EXPECT_EQ(engine.GetTorqueAtRpm(c.rpm), c.torque) << "at " << c.rpm << " rpm";
}

TEST(EngineDataTest, TorqueAtRpmOfDegenerateCurvesIsDefined) {
    EngineData empty;
    EXPECT_EQ(empty.GetTorqueAtRpm(1500), 0);

    // A first point at speed 0 leaves no line from 0 to draw; its torque holds below it.
    EngineData fromZero;
    fromZero.TorqueCurve = {{0, 300}, {1000, 500}};
    EXPECT_EQ(fromZero.GetTorqueAtRpm(0), 300);
    EXPECT_EQ(fromZero.GetTorqueAtRpm(-100), 300);
    EXPECT_EQ(fromZero.GetTorqueAtRpm(500), 400);

    // Two points at one engine speed: the first of them is found, the span is never empty.
    EngineData repeated;
    repeated.TorqueCurve = {{1000, 400}, {1000, 700}, {2000, 600}};
    EXPECT_EQ(repeated.GetTorqueAtRpm(1000), 400);
    // Above the shared speed the second point is the start of the span: halfway from 700 to 600 is
    // 650.
    EXPECT_EQ(repeated.GetTorqueAtRpm(1500), 650);
}

TEST(EngineDataTest, PeaksOfACurve) {
    // 600 Nm at 2000 rpm is about 125.7 kW, against about 41.9 kW at the first point.
    const EngineData::Peak power = EngineData::GetMaxPower(kCurve);
    EXPECT_EQ(power.max, 171);  // 126 kW * 1.359
    EXPECT_EQ(power.rpm, 2000);

    const EngineData::Peak torque = EngineData::GetMaxTorque(kCurve);
    EXPECT_EQ(torque.max, 600);
    EXPECT_EQ(torque.rpm, 2000);

    // The first of equal peaks wins.
    const EngineData::Peak flat = EngineData::GetMaxTorque({{1000, 600}, {2000, 600}});
    EXPECT_EQ(flat.max, 600);
    EXPECT_EQ(flat.rpm, 1000);
    // Power goes with torque times speed, and 600 * 1000 equals 300 * 2000, so this is a tie as
    // well.
    const EngineData::Peak flatPower = EngineData::GetMaxPower({{1000, 600}, {2000, 300}});
    EXPECT_EQ(flatPower.rpm, 1000);

    // A peak has to be above 0, so an empty curve and one without positive torque both report 0 at
    // 0 rpm.
    for (const auto& curve : {std::vector<TorqueCurveData>{}, std::vector<TorqueCurveData>{{1000, 0}, {2000, -5}}}) {
        EXPECT_EQ(EngineData::GetMaxPower(curve).max, 0);
        EXPECT_EQ(EngineData::GetMaxPower(curve).rpm, 0);
        EXPECT_EQ(EngineData::GetMaxTorque(curve).max, 0);
        EXPECT_EQ(EngineData::GetMaxTorque(curve).rpm, 0);
    }
}

TEST(EngineDataTest, NewGearboxShiftsIn07Seconds) { EXPECT_FLOAT_EQ(GearboxData().ShiftTime, 0.7f); }

// Gives each test a vehicle with fuel use 30, final drive 4.1, shift time 0.5 and tank 200, the
// base on which the sums below are built. Its own pump values stay as constructed: capacity 1000
// and power 10.
class UpgradeMathsTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        vehicle = AddVehicle(Root(), 0);
        vehicle->Engine = MakeEngine(kCurve, 30.0f);
        vehicle->Gearbox = MakeGearbox({-4.0f, 0.0f, 4.0f, 2.0f, 1.0f}, 4.1f, 0.5f);
        vehicle->Tank = 200.0f;
    }
    // Places the upgrade below the vehicle and, unless told otherwise, gives its id to the player,
    // since an upgrade that is not owned has no effect.
    UpgradeProperties* AddUpgrade(int id, bool owned = true) {
        auto* u = AddItem<UpgradeProperties>(vehicle, id);
        if (owned) LocalPlayer::Instance().AddItem(id);
        return u;
    }
    VehicleProperties* vehicle = nullptr;
};

TEST_F(UpgradeMathsTest, UpgradeEngineAddsItsTorqueAtTheBaseSpeeds) {
    AddUpgrade(10)->Engine = MakeEngine({{1500, 100}});
    const std::vector<TorqueCurveData> curve = vehicle->GetTorqueCurve();
    // The result keeps the base speeds and gains no point at 1500. At 1000 rpm the upgrade gives
    // 100 * 1000 / 1500, rounded to 67; at 2000 it is past its only point and gives 100 * 0.8 =
    // 80.
    EXPECT_EQ(curve, (std::vector<TorqueCurveData>{{1000, 467}, {2000, 680}}));
    EXPECT_EQ(vehicle->Engine->TorqueCurve, kCurve);  // the base data stays as authored
    EXPECT_EQ(EngineData::GetMaxTorque(curve).max, 680);
}

TEST_F(UpgradeMathsTest, OnlyOwnedUpgradesThatAreSwitchedOnCount) {
    UpgradeProperties* offered = AddUpgrade(10, false);
    offered->Engine = MakeEngine({{1500, 100}}, 5.0f);
    offered->FuelTank = 50.0f;
    UpgradeProperties* switchedOff = AddUpgrade(11);
    switchedOff->Engine = MakeEngine({{1500, 100}}, 5.0f);
    switchedOff->Gearbox = MakeGearbox({-3.0f, 0.0f, 3.0f, 2.0f, 1.5f, 1.0f}, 3.0f, 0.3f);
    switchedOff->FuelTank = 50.0f;
    vehicle->DisableUpgrade(*switchedOff);

    EXPECT_EQ(vehicle->GetTorqueCurve(), kCurve);
    // Compares addresses: GetGears hands out a reference to the gearbox's own list, not a copy.
    EXPECT_EQ(&vehicle->GetGears(), &vehicle->Gearbox->Gears);
    EXPECT_FLOAT_EQ(vehicle->GetFinalDrive(), 4.1f);
    EXPECT_FLOAT_EQ(vehicle->GetShiftTime(), 0.5f);
    EXPECT_FLOAT_EQ(vehicle->GetFuelConsumption(), 30.0f);
    EXPECT_FLOAT_EQ(vehicle->GetTankCapacity(), 200.0f);

    vehicle->EnableUpgrade(*switchedOff);
    // Only the upgrade that is owned joins in: 30 + 5 is 35, where counting the offered one too
    // would give 40.
    EXPECT_FLOAT_EQ(vehicle->GetFuelConsumption(), 35.0f);
    EXPECT_FLOAT_EQ(vehicle->GetTankCapacity(), 250.0f);
    EXPECT_FLOAT_EQ(vehicle->GetFinalDrive(), 3.0f);
}

TEST_F(UpgradeMathsTest, TwoGearboxUpgradesTakeGearsOfTheFirstAndFinalDriveOfTheSecond) {
    UpgradeProperties* sixSpeed = AddUpgrade(10);
    sixSpeed->Gearbox = MakeGearbox({-3.5f, 0.0f, 4.5f, 3.0f, 2.0f, 1.4f}, 3.9f, 0.4f);
    UpgradeProperties* finalDrive = AddUpgrade(11);
    // The gear list, on one side, and the final drive and shift time, on the other, can come from
    // different upgrades, so no single gearbox object describes the result.
    finalDrive->Gearbox = MakeGearbox({-3.0f, 0.0f}, 3.2f, 0.25f);

    EXPECT_EQ(&vehicle->GetGears(), &sixSpeed->Gearbox->Gears);  // the gearbox's own list
    EXPECT_FLOAT_EQ(vehicle->GetFinalDrive(), 3.2f);
    EXPECT_FLOAT_EQ(vehicle->GetShiftTime(), 0.25f);
}

TEST_F(UpgradeMathsTest, FuelUseAndTankAddUp) {
    AddUpgrade(10)->Engine = MakeEngine({{1500, 40}}, 2.5f);
    AddUpgrade(11)->Engine = MakeEngine({{1500, 40}}, -4.0f);  // an economy tune lowers it
    AddUpgrade(12)->FuelTank = 80.0f;                          // with neither engine nor gearbox
    // 30 + 2.5 - 4 is 28.5. The third upgrade has no engine and has to be passed over here, yet
    // its tank still counts below.
    EXPECT_FLOAT_EQ(vehicle->GetFuelConsumption(), 28.5f);
    EXPECT_FLOAT_EQ(vehicle->GetTankCapacity(), 280.0f);
}

TEST_F(UpgradeMathsTest, OwnedPumpsAddUpWhicheverIsFitted) {
    auto* hoses = AddItem<PumpProperties>(vehicle, 20);
    hoses->Capacity = 500;
    hoses->LPS = 2.0f;
    auto* tank = AddItem<PumpProperties>(vehicle, 21);
    tank->Capacity = 1000;
    auto* unowned = AddItem<PumpProperties>(vehicle, 22);
    unowned->Capacity = 4000;
    unowned->LPS = 9.0f;
    LocalPlayer::Instance().AddItem(20);
    LocalPlayer::Instance().AddItem(21);
    // The fitted pump makes no difference, not even 22, which the player does not own. Capacity is
    // 1000 + 500 + 1000 and power is 10 + 2, as the second pump adds no power.
    for (int fitted : {0, 20, 21, 22}) {
        vehicle->SetActivePump(fitted);
        EXPECT_FLOAT_EQ(vehicle->GetWaterCapacity(), 2500.0f) << "fitted " << fitted;
        EXPECT_FLOAT_EQ(vehicle->GetPumpPower(), 12.0f) << "fitted " << fitted;
    }
}

TEST_F(UpgradeMathsTest, StandardPumpAddsPowerButNoCapacityUnlessTheSetHoldsZero) {
    auto* standard = AddItem<PumpProperties>(vehicle, 0);
    standard->LPS = 5.0f;
    standard->Capacity = 300;
    // Pump 0 counts towards power without being owned, 10 + 5, while capacity goes strictly by the
    // player's set and rises by 300 only once that holds 0.
    EXPECT_FLOAT_EQ(vehicle->GetPumpPower(), 15.0f);
    EXPECT_FLOAT_EQ(vehicle->GetWaterCapacity(), 1000.0f);
    LocalPlayer::Instance().AddItem(0);
    EXPECT_FLOAT_EQ(vehicle->GetWaterCapacity(), 1300.0f);
}

TEST_F(UpgradeMathsTest, NoEngineOrGearboxGivesEmptyValues) {
    // Engine and Gearbox are left unset here, so each getter must cope without them; GetGears
    // still has to return a reference to some empty list.
    VehicleProperties* bare = AddVehicle(Root(), 1);
    EXPECT_TRUE(bare->GetTorqueCurve().empty());
    EXPECT_TRUE(bare->GetGears().empty());
    EXPECT_FLOAT_EQ(bare->GetFinalDrive(), 0.0f);
    EXPECT_FLOAT_EQ(bare->GetFuelConsumption(), 0.0f);
}
