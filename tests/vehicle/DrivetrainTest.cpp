/*
 * Tests the truck's drivetrain at three depths: single calculations on a bare Drivetrain, clutch
 * and shift choices on a prepared DrivetrainRun, and longer runs under a held pedal. Many tests
 * write state straight into the drivetrain, then step it and read gear, rpm, fuel or clutch. Order
 * matters: the torque table comes before CalcValues, which comes before CalcIdleThrottle, and a
 * shift is requested first and carried out by later steps. Gears are indices into the ratio list,
 * so with one reverse gear index 1 is neutral and index 2 is first.
 */
#include "vehicle/Drivetrain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "tests/vehicle/DrivetrainTestTruck.h"

namespace {

// Torque peaks at the middle point, but torque times rpm still rises to the last one (300000,
// 800000, 1050000), so the torque peak and the power peak can be told apart.
const std::vector<TorqueCurveData> kThreePoints{{1000, 300}, {2000, 400}, {3000, 350}};

TEST(DrivetrainTorqueTable, InterpolatesBetweenPointsAndGivesNothingOutsideThem) {
    Drivetrain d;
    d.SetTorqueCurve(kThreePoints, true);
    struct Case {
        float rpm, torque;
    };
    // The table covers its first point but not its last: 1000 rpm gives 300, while 3000 gives 0.
    // Just below the end, 2999 rpm gives 400 - 50 x 0.999 = 350.05.
    for (const Case c : {Case{1500, 350}, Case{999, 0}, Case{3000, 0}, Case{3500, 0}, Case{1000, 300},
                         Case{2500, 375}, Case{2999, 350.05f}}) {
        SCOPED_TRACE(c.rpm);
        EXPECT_NEAR(d.CalcEngineTorque(1.0f, c.rpm), c.torque, 1e-3f);
    }
    // The first argument scales the table's torque: at 1500 rpm the table gives 350, and a factor
    // of 2 makes it 700.
    EXPECT_NEAR(d.CalcEngineTorque(2.0f, 1500.0f), 700.0f, 1e-3f);
    EXPECT_TRUE(d.engineTorqueFromFile);
    EXPECT_EQ(d.torqueRPMValuesLen, 3);
}

TEST(DrivetrainTorqueTable, PeakPowerAndLimitsFromThePoints) {
    struct Case {
        std::vector<TorqueCurveData> points;
        // The limits sit just inside the table, where it still gives torque: minRPM is 50 above
        // the first point and maxRPM 100 below the last, so points from 1000 to 3000 give 1050 and
        // 2900.
        float maxPowerRPM, maxRPM, minRPM, shiftUpRPM;
    };
    const Case cases[] = {
        // 350 x 3000 beats 400 x 2000; 2900 <= 3200, so the shift point sits 400 below maxRPM.
        {kThreePoints, 3000, 2900, 1050, 2500},
        // Room above the peak: shift 200 above it.
        {{{1000, 300}, {2000, 400}, {4000, 100}}, 2000, 3900, 1050, 2200},
        // Equal products: the first point keeps the peak.
        {{{1000, 400}, {2000, 200}, {3000, 50}}, 1000, 2900, 1050, 1200},
    };
    for (const Case& c : cases) {
        Drivetrain d;
        d.SetTorqueCurve(c.points, true);
        EXPECT_EQ(d.maxPowerRPM, c.maxPowerRPM);
        EXPECT_EQ(d.maxRPM, c.maxRPM);
        EXPECT_EQ(d.minRPM, c.minRPM);
        EXPECT_EQ(d.shiftUpRPM, c.shiftUpRPM);
    }
    Drivetrain keep;
    // With false the power peak still follows the points, but the rpm limits are left as they
    // were, even though 6000 lies far past the table's end.
    keep.SetTorqueCurve(kThreePoints, false);
    EXPECT_EQ(keep.maxPowerRPM, 3000.0f);
    EXPECT_EQ(keep.maxRPM, 6000.0f);
    EXPECT_EQ(keep.minRPM, 1000.0f);
}

TEST(DrivetrainTorqueTable, ATableMarkedAsReadButEmptyFallsBackToTheAnalyticModel) {
    Drivetrain d;
    d.engineTorqueFromFile = true;  // no points behind the flag
    Drivetrain analytic;
    // An untouched drivetrain is the reference, so the flag alone must not change the torque at a
    // standstill, below the peak or above it.
    for (float rpm : {0.0f, 1200.0f, 2500.0f, 4000.0f})
        EXPECT_FLOAT_EQ(d.CalcEngineTorque(1.0f, rpm), analytic.CalcEngineTorque(1.0f, rpm));
}

TEST(DrivetrainAnalyticTorque, RisesToThePeakThenFallsAndNeverGoesNegative) {
    Drivetrain d;
    d.CalcValues(1.0f, false);
    EXPECT_FLOAT_EQ(d.CalcEngineTorque(1.0f, -10.0f), 0.0f);
    EXPECT_FLOAT_EQ(d.CalcEngineTorque(1.0f, 0.0f), 0.0f);
    // Below the peak the curve is a parabola through zero. 1250 rpm is half of 2500, so the factor
    // is 2 x 0.5 - 0.5 x 0.5 = 0.75, which gives 270.
    EXPECT_FLOAT_EQ(d.CalcEngineTorque(1.0f, 1250.0f), 360.0f * 0.75f);
    EXPECT_FLOAT_EQ(d.CalcEngineTorque(1.0f, 2500.0f), 360.0f);
    const float atPower = d.CalcEngineTorque(1.0f, 5000.0f);
    EXPECT_LT(atPower, 360.0f);
    // At peak power the torque gives the rated power: P = T w.
    EXPECT_NEAR(atPower * 5000.0f * Drivetrain::RPM2angularVelo / 1000.0f, 210.0f * Drivetrain::CV2KW, 0.5f);
    EXPECT_GE(d.CalcEngineTorque(1.0f, 20000.0f), 0.0f);
}

TEST(DrivetrainAnalyticTorque, PeakTorqueAndPowerAtOneSpeedDoNotDivideByZero) {
    Drivetrain d;
    // With both peaks at 2500 rpm the stretch between them has no width, so a slope worked out
    // across it would divide by zero. The torque stays flat at 360 instead.
    d.maxPowerRPM = d.maxTorqueRPM = 2500.0f;
    for (float rpm : {2500.0f, 3000.0f, 6000.0f}) {
        const float t = d.CalcEngineTorque(1.0f, rpm);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_FLOAT_EQ(t, 360.0f);
    }
    Drivetrain noPower;
    // Rated torque is power divided by angular speed, so a peak power speed of zero needs its own
    // handling to keep the result finite.
    noPower.maxPowerRPM = 0.0f;  // no power figure yet
    EXPECT_TRUE(std::isfinite(noPower.CalcEngineTorque(1.0f, 3000.0f)));
}

TEST(DrivetrainValues, MaximaAndIdleThrottleFromTheTable) {
    Drivetrain d;
    d.SetTorqueCurve(kThreePoints, true);
    // CalcValues finds the maxima again by scanning the curve, and replaces the 3000 rpm power
    // peak that SetTorqueCurve took from the points.
    d.CalcValues(1.0f, true);
    EXPECT_EQ(d.maxTorqueRPM, 2000.0f);
    EXPECT_NEAR(d.maxTorque, 400.0f, 1e-3f);
    // The scan ends at maxRPM (2900), where the power still rises.
    EXPECT_EQ(d.maxPowerRPM, 2900.0f);
    // At 2900 rpm the table gives 400 - 50 x 0.9 = 355. Torque times angular speed is in watts,
    // 0.001 makes it kilowatts, and KW2CV turns that into the unit maxPower is kept in.
    EXPECT_NEAR(d.maxPower, 355.0f * 2900.0f * Drivetrain::RPM2angularVelo * 0.001f * Drivetrain::KW2CV, 0.1f);
    EXPECT_NEAR(d.maxPowerEngineTorque, 355.0f, 1e-3f);
    // The first pass has no friction figure yet; the second takes friction off the net values.
    EXPECT_FLOAT_EQ(d.maxNetTorque, d.maxTorque);
    d.CalcValues(1.0f, true);
    EXPECT_GT(d.maxNetTorque, 0.0f);
    EXPECT_LT(d.maxNetTorque, d.maxTorque);
    EXPECT_FLOAT_EQ(d.originalMaxPower, d.maxPower);
    EXPECT_FLOAT_EQ(d.maxPowerAngVel, d.maxPowerRPM * Drivetrain::RPM2angularVelo);
    EXPECT_FLOAT_EQ(d.P1, d.maxPowerKW / d.maxPowerAngVel);

    // This must follow CalcValues, because the friction at idle is a share of
    // maxPowerEngineTorque.
    d.CalcIdleThrottle();
    const float t = d.CalcEngineTorque(1.0f, d.minRPM);
    // Friction grows with engine speed: at minRPM 1050 and maxRPM 2900 the bracket is 0.1 + 0.9 x
    // 0.362, about 0.43.
    const float f = d.maxPowerEngineTorque * d.engineFrictionFactor * (0.1f + 0.9f * d.minRPM / d.maxRPM);
    EXPECT_GT(d.idlethrottle, 0.0f);
    // The idle throttle is the smallest one, to within 0.0001, whose torque covers friction: this
    // value is enough, and 0.0001 less is not.
    EXPECT_GE(t * d.idlethrottle, f);
    EXPECT_LT(t * (d.idlethrottle - 0.0001f), f);
    EXPECT_FLOAT_EQ(d.idlethrottleMinRPMDown, d.idlethrottle);
    EXPECT_NEAR(d.idleNetTorque, t - f, 1e-3f);
}

TEST(DrivetrainGears, NeutralFirstAndReverseFromTheRatios) {
    struct Case {
        std::vector<float> ratios;
        int neutral, first, firstReverse;
    };
    // First is the index after neutral and firstReverse the one before it, so with two reverse
    // gears it is the one next to neutral. Position decides, not sign: in the last row
    // firstReverse is 2 although the ratio there is 3.
    const Case cases[] = {
        {{-5, 0, 4, 2.5f, 1.6f, 1.2f, 1}, 1, 2, 0},
        {{-4, -3, 0, 3, 2}, 2, 3, 1},
        {{0, 3, 2, 1}, 0, 1, -1},        // no reverse gear
        {{-5, 0, 3, 0, 1}, 3, 4, 2},     // the last zero wins
    };
    for (const Case& c : cases) {
        Drivetrain d;
        d.SetGearRatios(c.ratios, 3.5f);
        EXPECT_EQ(d.neutral, c.neutral);
        EXPECT_EQ(d.first, c.first);
        EXPECT_EQ(d.firstReverse, c.firstReverse);
        EXPECT_EQ(d.finalDriveRatio, 3.5f);
        EXPECT_EQ(d.gearRatios, c.ratios);
    }
    Drivetrain five;
    five.SetGearRatios({-5, 0, 4, 2.5f, 1.6f, 1.2f, 1}, 6.09f);
    // The 2 stands for neutral and a single reverse gear, so this count fits only boxes with one
    // reverse.
    EXPECT_EQ(five.gearRatios.size() - 2, 5u);  // forward gears the garage shows
}

TEST(DrivetrainGears, MissingNeutralIsLoggedAndKeepsThePreviousGears) {
    Drivetrain d;
    d.objectName = "Truck_7";
    d.SetGearRatios({-5, 0, 4, 2, 1}, 4.0f);
    LogCapture log;
    // A list without a zero leaves the three gear indices as the previous call set them, yet the
    // new final drive ratio is still taken over.
    d.SetGearRatios({4, 2, 1}, 3.0f);
    EXPECT_TRUE(log.ContainsError("\"Truck_7\": the neutral gear, a ratio of 0, is missing"));
    EXPECT_EQ(d.neutral, 1);
    EXPECT_EQ(d.first, 2);
    EXPECT_EQ(d.firstReverse, 0);
    EXPECT_EQ(d.finalDriveRatio, 3.0f);
}

TEST(DrivetrainGears, ReadsOutsideTheRatiosGiveTheNearestEnd) {
    Drivetrain d;
    d.SetGearRatios({0, 3, 2, 1}, 4.0f);
    EXPECT_EQ(d.firstReverse, -1);
    EXPECT_EQ(d.GearRatio(d.firstReverse), 0.0f);  // the neutral at index 0, never index -1
    // An index past the end reads the top gear, here the ratio 1. An empty list has no nearest end
    // and gives 0, as neutral does.
    EXPECT_EQ(d.GearRatio(9), 1.0f);
    Drivetrain empty;
    empty.gearRatios.clear();
    EXPECT_EQ(empty.GearRatio(0), 0.0f);

    // A gear kept from a longer gearbox after a shorter one was fitted: the step reads the top.
    DrivetrainRun run;
    run.drivetrain.gear = 6;
    run.drivetrain.SetGearRatios({-4, 0, 4, 2, 1.5f}, 4.0f);
    run.Step();
    EXPECT_FLOAT_EQ(run.drivetrain.ratio, 1.5f * 4.0f);
}

TEST(DrivetrainGears, ShiftIgnoresTargetsOutsideTheRatiosAndChangesInProgress) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.automatic = false;
    d.Shift(-1);
    d.Shift(7);
    EXPECT_FALSE(d.changingGear);
    // Even an immediate change waits for the next step: Shift notes the target in nextGear and
    // sets changingGear, and gear itself moves in run.Step.
    d.Shift(d.first);  // from neutral into first: immediate
    EXPECT_TRUE(d.changingGear);
    // A second request during a change is dropped, not queued, so nextGear stays at first.
    d.Shift(4);
    EXPECT_EQ(d.nextGear, d.first);
    run.Step();
    EXPECT_EQ(d.gear, d.first);
    EXPECT_FALSE(d.changingGear);

    // A manual clutch must be fully open.
    d.autoClutch = false;
    d.clutch.position = 0.5f;
    d.Shift(3);
    EXPECT_FALSE(d.changingGear);
}

TEST(DrivetrainGears, TimedChangePassesThroughNeutral) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.automatic = false;
    d.gear = 3;
    d.Shift(4);
    ASSERT_TRUE(d.changingGear);
    std::vector<int> seen;
    // The bound of 40 steps makes a change that never finishes fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 40 && d.changingGear; ++i) {
        run.Step();
        // Repeats are folded together, which leaves the order of gears: still 3 after the first
        // step, then neutral at index 1, then 4. The two moves count as one change, with one shift
        // sound.
        if (seen.empty() || seen.back() != d.gear) seen.push_back(d.gear);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4}));
    EXPECT_FALSE(d.changingGear);
    EXPECT_EQ(d.shiftSounds, 1);
}

TEST(DrivetrainSpeed, DisplayedSpeedIsOnePointFourTimesTheTrueSpeed) {
    Drivetrain d;
    // Speed is held in m/s: 10 x 3.6 x 1.4 = 50.4.
    d.velo = 10.0f;
    EXPECT_NEAR(d.FakeVeloKmh(), 50.4f, 1e-4f);
}

TEST(DrivetrainFuel, ConsumptionPropertiesKeepTheirRanges) {
    Drivetrain d;
    // These names set a value when given an argument and read it when given none. Out-of-range
    // values are raised to the lower limit, 0 for the consumption and 1 for the speed.
    d.fuelConsumptionAtConstantSpeed(-3.0f);
    d.fuelConsumptionSpeed(0.0f);
    EXPECT_EQ(d.fuelConsumptionAtConstantSpeed(), 0.0f);
    EXPECT_EQ(d.fuelConsumptionSpeed(), 1.0f);
}

TEST(DrivetrainFuel, ANearlyEmptyTankRunsDryAndTheEngineLosesItsTorque) {
    DrivetrainRun run;
    run.drivetrain.fuelTanks[0].currentFuel(0.01f);
    run.drivetrain.Shift(run.drivetrain.first);
    run.pedal = 1.0f;
    int steps = 0;
    // The step limit ends the loop if the tank never runs dry, and the assertion after it reports
    // that case.
    while (run.drivetrain.fuelTanks[0].currentFuel() > 0.0f && steps < 100000) {
        run.Step();
        ++steps;
    }
    ASSERT_LT(steps, 100000);
    EXPECT_EQ(run.drivetrain.fuelTanks[0].currentFuel(), 0.0f);
    EXPECT_NEAR(run.drivetrain.fuelTanks[0].FuelConsumed(), 0.01f, 0.005f);
    // The step that empties the tank may still have run on its last fuel, so the flag and the
    // torque are read one step later.
    run.Step();
    EXPECT_FALSE(run.drivetrain.fuel);
    EXPECT_EQ(run.drivetrain.torque, 0.0f);
    run.Run(1.0f);
    EXPECT_EQ(run.drivetrain.fuelTanks[0].currentFuel(), 0.0f);
}

TEST(DrivetrainFuel, SpinningAtRestGivesAFiniteConsumption) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.automatic = false;
    d.gear = d.first;
    // Engine speed is kept twice, in rad/s and in rpm, so both are set to the same value: 2000 rpm
    // is about 209.4 rad/s.
    d.engineAngularVelo = 2000.0f * Drivetrain::RPM2angularVelo;
    d.rpm = 2000.0f;
    d.throttle = 1.0f;
    for (DriveWheel& w : run.truck.wheels) w.angularVelocity = 10.0f;  // spinning on the spot
    // The wheels turn but the truck covers no ground, so a consumption per distance has nothing to
    // divide by. It must still come out finite and above zero.
    run.truck.speed = 0.0f;
    d.FixedUpdate(DrivetrainRun::dt);
    EXPECT_EQ(d.velo, 0.0f);
    EXPECT_GT(d.istantConsumption, 0.0f);
    EXPECT_TRUE(std::isfinite(d.currentConsumption));
    EXPECT_GT(d.currentConsumption, 0.0f);
}

TEST(DrivetrainFuel, TanksShareTheConsumption) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.fuelTanks.emplace_back();
    d.rpm = 2000.0f;
    d.istantConsumption = 0.002f;
    // The step burns 0.002 x 0.5 = 0.001 in total, and each of the two tanks gives half of it.
    d.UpdateFuelTanks(0.5f);
    for (const FuelTank& t : d.fuelTanks) EXPECT_NEAR(t.FuelConsumed(), 0.0005f, 1e-7f);
    d.rpm = 10.0f;  // engine off: nothing burns
    d.UpdateFuelTanks(0.5f);
    EXPECT_NEAR(d.fuelTanks[0].FuelConsumed(), 0.0005f, 1e-7f);
}

TEST(FuelTank, PropertiesKeepTheirRanges) {
    FuelTank t;
    EXPECT_EQ(t.tankCapacity(), 50.0f);
    EXPECT_EQ(t.currentFuel(), 50.0f);
    t.currentFuel(80.0f);
    EXPECT_EQ(t.currentFuel(), 50.0f);
    t.currentFuel(-2.0f);
    EXPECT_EQ(t.currentFuel(), 0.0f);
    t.currentFuel(30.0f);
    // Fuel never exceeds the capacity, so shrinking the tank to 20 also cuts the 30 it holds, and
    // a capacity of 0 empties it.
    t.tankCapacity(20.0f);
    EXPECT_EQ(t.currentFuel(), 20.0f);
    t.tankCapacity(-1.0f);
    EXPECT_EQ(t.tankCapacity(), 0.0f);
    EXPECT_EQ(t.currentFuel(), 0.0f);
    // The tank's own weight stops at 0.001 instead of zero, unlike capacity, fuel and density,
    // which may all be 0.
    t.tankWeight(0.0f);
    EXPECT_EQ(t.tankWeight(), 0.001f);
    t.tankWeight(12.0f);
    t.fuelDensity(-1.0f);
    EXPECT_EQ(t.fuelDensity(), 0.0f);
    FuelTank heavy;
    // A full default tank weighs 36.861 for its fuel plus 10 for itself.
    EXPECT_NEAR(heavy.Mass(), 50.0f * 0.73722f + 10.0f, 1e-4f);
}

// A manual truck at rest in third with the engine above the engage speed.
struct ManualStart {
    DrivetrainRun run;
    explicit ManualStart(float mass) : run(DrivetrainRun::DefaultCurve(), DrivetrainTestTruck(2, mass)) {
        Drivetrain& d = run.drivetrain;
        d.automatic = false;
        // Index 4 is third gear, because reverse, neutral and first take 0, 1 and 2.
        d.gear = 4;
        d.engineAngularVelo = 1800.0f * Drivetrain::RPM2angularVelo;
        d.rpm = 1800.0f;
        run.pedal = 1.0f;
    }
};

TEST(DrivetrainClutchRule, AManualTruckAtRestBitesOnlyWhenTheEngineCarriesTheLoad) {
    struct Case {
        float mass;
        bool bites;
    };
    for (const Case c : {Case{8000.0f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE(c.mass);
        ManualStart start(c.mass);
        Drivetrain& d = start.run.drivetrain;
        // The clutch rule weighs the truck's mass against the engine's impulse through the gears.
        // Without this step there might be no impulse yet, and then even the light truck would not
        // bite.
        start.run.Step();  // the engine's first impulse
        for (int i = 0; i < 5; ++i) {
            start.run.Step();
            const float load = std::fabs(d.ratio * d.netTorqueImpulse);
            EXPECT_EQ(d.burnClutch, !c.bites) << "step " << i << " mass/load " << c.mass / load;
            if (!c.bites) {
                EXPECT_EQ(d.clutchPosition(), 0.0f);
            }
        }
        if (c.bites) {
            EXPECT_GT(d.clutchPosition(), 0.0f);
        }
    }
}

TEST(DrivetrainClutchRule, NoEngineImpulseMeansTheClutchDoesNotBite) {
    ManualStart start(1.0f);  // the lightest truck would bite at once
    Drivetrain& d = start.run.drivetrain;
    // An engine that cannot stall is held at idle speed, so stalling must be allowed for it to
    // stand still and give no impulse.
    d.canStall = true;
    d.engineAngularVelo = 0.0f;
    d.rpm = 0.0f;
    d.engageRPM = 0.0f;  // ask for the clutch with the engine standing
    start.run.pedal = 0.0f;
    start.run.Step();
    EXPECT_EQ(d.netTorqueImpulse, 0.0f);
    EXPECT_TRUE(d.burnClutch);
    EXPECT_EQ(d.clutchPosition(), 0.0f);
}

TEST(DrivetrainClutchRule, AnAutomaticTruckAtRestInAHighGearDropsToFirstAndMovesOff) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.gear = 5;
    d.engineAngularVelo = 1800.0f * Drivetrain::RPM2angularVelo;
    d.rpm = 1800.0f;
    run.pedal = 1.0f;
    run.Step();
    // The drop from index 5 goes straight to first in the very first step, and clearing
    // CanShiftAgain keeps another change from following at once.
    EXPECT_EQ(d.nextGear, d.first);
    EXPECT_FALSE(d.CanShiftAgain);
    run.Run(3.0f);
    EXPECT_GT(run.truck.speed, 1.0f);
}

// Shift choices with ratios [-5, 0, 5, 3.2, 2.1, 1.4, 1], final drive 4, shifting between
// 1200 and 2600 rpm.
struct ShiftCase {
    const char* name;
    float slope;
    int gear;
    float differentialSpeed;
    float torqueImpulse;
    float shiftDelay;
    int expected;
};

TEST(DrivetrainAutomatic, ShiftUpChoice) {
    // Engine rpm is differentialSpeed x gear ratio x 4 x 9.55. At 13.61, gear 2 turns at 2599 rpm
    // and gear 3 at 1664. At 40, gear 4 would still turn at 3208 and gear 5 is the first under
    // 2600, at 2139. The last four rows repeat the first row's gear and speed, so slope and engine
    // impulse alone decide them.
    const ShiftCase cases[] = {
        {"next gear below the target speed", 0, 2, 13.61f, 50, -1, 3},
        {"three gears up at once", 0, 2, 40.0f, 50, -1, 5},
        {"top gear stays", 0, 6, 40.0f, 50, -1, 6},
        {"steep and loaded keeps the gear", 10, 2, 13.61f, 10, -1, 2},
        {"steep with torque to spare", 10, 2, 13.61f, 1000, -1, 3},
        {"steep without engine impulse", 10, 2, 13.61f, 0, -1, 2},
        {"gentle slope is not tested", 3, 2, 13.61f, 10, -1, 3},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrivetrainRun run;
        Drivetrain& d = run.drivetrain;
        d.shiftUpRPM = 2600.0f;
        d.shiftDownRPM = 1200.0f;
        d.totalMass = 8000.0f;
        d.differentialSpeed = c.differentialSpeed;
        run.truck.slopeDegrees = c.slope;
        EXPECT_EQ(d.CalcShiftUpGear(c.torqueImpulse, c.gear), c.expected);
    }
}

TEST(DrivetrainAutomatic, ShiftDownChoice) {
    // At a speed of 20, gear 5 turns at 1070 rpm, gear 4 at 1604, gear 3 at 2444 and gear 2 at
    // 3820. The flat road picks gear 3 and the climb goes one lower. At a speed of 5 even first
    // reaches only 955 rpm, so the search ends there.
    const ShiftCase cases[] = {
        {"flat: the first gear above the target", 0, 5, 20.0f, 50, -1, 3},
        {"uphill: a lower gear", 10, 5, 20.0f, 50, -1, 2},
        {"flat after a decision", 0, 5, 20.0f, 50, 5, 3},
        {"uphill after a decision", 10, 5, 20.0f, 50, 5, 2},
        {"slow in top gear: first", 0, 6, 5.0f, 50, -1, 2},
        {"first stays", 0, 2, 5.0f, 50, -1, 2},
        {"neutral stays", 0, 1, 5.0f, 50, -1, 1},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrivetrainRun run;
        Drivetrain& d = run.drivetrain;
        d.shiftUpRPM = 2600.0f;
        d.shiftDownRPM = 1200.0f;
        d.differentialSpeed = c.differentialSpeed;
        // A pending delay of 5 must not alter the choice: the rows after a decision expect the
        // same gears as their twins at -1.
        d.ShiftDelay = c.shiftDelay;
        run.truck.slopeDegrees = c.slope;
        EXPECT_EQ(d.CalcShiftDownGear(c.torqueImpulse, c.gear), c.expected);
    }
}

TEST(DrivetrainAutomatic, FullThrottleClimbsThroughTheGearsAndHoldsLowerGearsUphill) {
    int topGear[2] = {0, 0};
    float speed[2] = {0, 0};
    const float slopes[2] = {0.0f, 6.0f};
    for (int k = 0; k < 2; ++k) {
        DrivetrainRun run;
        run.truck.slopeDegrees = slopes[k];
        run.drivetrain.shiftDownRPM = 1200.0f;
        // The run starts in neutral, so first is selected by hand before the throttle opens.
        run.drivetrain.Shift(run.drivetrain.first);
        run.pedal = 1.0f;
        int lastGear = run.drivetrain.gear;
        for (int i = 0; i < 3000; ++i) {
            run.Step();
            const Drivetrain& d = run.drivetrain;
            // Each change passes through neutral, so the highest gear is collected step by step; a
            // reading at the end could catch the box between gears.
            topGear[k] = std::max(topGear[k], d.gear);
            ASSERT_TRUE(std::isfinite(d.rpm));
            // Automatic changes go one way or the other through neutral, never into reverse.
            ASSERT_GE(d.gear, d.neutral);
            if (d.gear != lastGear && d.gear != d.neutral) lastGear = d.gear;
        }
        speed[k] = run.truck.speed;
    }
    EXPECT_GE(topGear[0], 5);
    EXPECT_GT(speed[0], 15.0f);
    EXPECT_LT(topGear[1], topGear[0]);
    EXPECT_LT(speed[1], speed[0]);
}

TEST(DrivetrainEngine, StallsWithoutFuelAndRestartsOnTheStarter) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.canStall = true;
    d.engineAngularVelo = 0.0f;
    d.rpm = 0.0f;
    run.Run(1.0f);
    EXPECT_EQ(d.rpm, 0.0f);  // a stalled engine stays off

    d.startEngine = true;
    run.Run(2.0f);
    EXPECT_GE(d.rpm, d.minRPM);
    // The starter is released before idling is judged, otherwise it could be what keeps the engine
    // turning.
    d.startEngine = false;
    run.Run(5.0f);
    EXPECT_GT(d.rpm, 0.8f * d.minRPM);  // idles on its own
    EXPECT_LT(d.rpm, d.minRPM + 500.0f);

    d.fuelTanks[0].currentFuel(0.0f);
    run.Run(5.0f);
    EXPECT_EQ(d.rpm, 0.0f);
    d.startEngine = true;
    run.Run(2.0f);
    d.startEngine = false;
    run.Run(5.0f);
    EXPECT_EQ(d.rpm, 0.0f);  // the starter alone cannot keep a dry engine going
    d.fuelTanks[0].currentFuel(20.0f);
    d.startEngine = true;
    run.Run(2.0f);
    d.startEngine = false;
    run.Run(3.0f);
    EXPECT_GT(d.rpm, 0.8f * d.minRPM);
}

TEST(DrivetrainEngine, AnEngineThatCannotStallStaysAtIdleSpeed) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    // The engine starts at the lower of 1.5 x minRPM and one rpm under engageRPM, so it begins
    // below the speed at which the clutch engages.
    EXPECT_NEAR(d.rpm, std::min(1.5f * d.minRPM, d.engageRPM - 1.0f), 0.5f);
    d.fuelTanks[0].currentFuel(0.0f);
    // With canStall left off, even an empty tank cannot pull the engine below minRPM; in the stall
    // test the same loss of fuel takes it to 0.
    run.Run(5.0f);
    EXPECT_NEAR(d.rpm, d.minRPM, 0.5f);
}

TEST(DrivetrainEngine, RevLimiterHoldsTheEngineAtMaxRPM) {
    DrivetrainRun run;
    Drivetrain& d = run.drivetrain;
    d.revLimiter = true;
    d.revLimiterTime = 0.0f;
    run.pedal = 1.0f;  // in neutral, free to rev
    run.Run(5.0f);
    EXPECT_LE(d.rpm, d.maxRPM + 0.5f);
    EXPECT_GT(d.rpm, d.maxRPM - 300.0f);

    // With a release time the limiter trips, counts and releases for one step.
    d.revLimiterTime = 0.1f;
    // The speed is pushed 10 rpm over the limit by hand, so the limiter has to trip in the very
    // next step.
    d.engineAngularVelo = (d.maxRPM + 10.0f) * Drivetrain::RPM2angularVelo;
    run.Step();
    EXPECT_TRUE(d.revLimiterTriggered);
    bool released = false;
    // The release flag is up for a single step, so it is read after each one and the loop ends at
    // the first sighting.
    for (int i = 0; i < 10 && !released; ++i) {
        run.Step();
        released = d.revLimiterReleased;
    }
    EXPECT_TRUE(released);
}

}  // namespace
